// Nimbra Remote: the network remote of the lighting controller.
#include "Nimbra.h"
#include "QtTranslation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Its few texts are English; Qt's dialogs speak the system's language.
    InstallQtTranslation(QLocale::system());
    nimbra::Nimbra window;
    window.show();
    return app.exec();
}
