// The application object of both programs. An event whose handling runs out
// of memory ends that handling, not the program: the user's actions ask for
// room before the toolkit works and refuse themselves whole, so what still
// reaches here is the toolkit's own work short of memory (a repaint, a
// layout). The reserve is given back for what follows, and the user hears
// once that memory is low.
#pragma once

#include <QApplication>

class CRoomApplication : public QApplication
{
    Q_OBJECT

public:
    CRoomApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    // The event loop until the program ends. The toolkit's own work between
    // two events (a display's input queued) that meets no memory loses that
    // work, not the program: the loop goes on while a window shows.
    int Run();
};
