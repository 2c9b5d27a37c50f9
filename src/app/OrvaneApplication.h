// The program's application object. An event whose handling runs out of
// memory ends that handling, not the program: the user's actions ask for
// room before the toolkit works and refuse themselves whole, so what still
// reaches here is the toolkit's own work short of memory (a repaint, a
// layout). The reserve is given back for what follows, and the user hears
// once that memory is low.
#pragma once

#include <QApplication>

class COrvaneApplication : public QApplication
{
    Q_OBJECT

public:
    COrvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
