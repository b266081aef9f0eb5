#pragma once

class QTabWidget;
class QWidget;

// The event and wild Pokémon pages have tab captions that say nothing of them. This gives their
// tabs tool tips and both tabs and pages names for screen readers; the captions stay as they are.
void describePages(QTabWidget& pages, QWidget& eventPage, QWidget& wildPage);
