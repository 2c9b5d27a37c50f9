// The program's application object. An event whose handling runs out of
// memory ends that handling, not the program: the user's actions refuse
// themselves whole and say so where they start, and what still reaches here
// is the toolkit's own work short of memory (a repaint, a layout), told
// once, with the main window's box, when the event loop is free again.
#pragma once

#include <QApplication>

class COrvaneApplication : public QApplication
{
    Q_OBJECT

public:
    COrvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Tell();

    bool m_telling = false;   // a box is due or up
};
