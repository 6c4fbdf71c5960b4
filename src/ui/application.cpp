#include "ui/application.h"

#include <QApplication>
#include <QLabel>

int RunTessellorApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Tessellor 99");
    label.show();
    return app.exec();
}
