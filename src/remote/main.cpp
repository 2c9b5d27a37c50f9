// Nimbra Remote: the network remote of the lighting controller.
#include "Nimbra.h"
#include "RemoteQtTexts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    nimbra::LoadQtTexts(QLocale::system());
    nimbra::Nimbra window;
    window.show();
    return app.exec();
}
