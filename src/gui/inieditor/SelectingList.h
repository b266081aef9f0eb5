#pragma once

#include <QListWidget>
#include <functional>

// A list whose click handler runs for every selection the user makes, however it is made: a
// click, a press dragged to another entry and released there, the keys. A mouse gesture runs it
// once, at the release, for the entry then selected; a click on the entry already selected runs
// it too. Focus alone, as when tabbing into a list with nothing selected, runs nothing.
class SelectingList : public QListWidget {
public:
    explicit SelectingList(QWidget* parent = nullptr);

    void setClickHandler(std::function<void()> handler) { m_handler = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void selectionChangedByUser();
    void runHandler();

    std::function<void()> m_handler;
    bool m_pressed = false;
    bool m_changedWhilePressed = false;
    bool m_clicked = false;
};
