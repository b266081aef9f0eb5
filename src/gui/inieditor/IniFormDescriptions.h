#pragma once

class TIniForm;

// The configuration editor's event group, hide/show group and copy and paste buttons show no
// text; their places alone tell them apart. This names each of them for screen readers, gives
// each a tool tip saying what it is or does, and gives the buttons pictures. Captions stay blank.
void describeBlankControls(TIniForm& form);
