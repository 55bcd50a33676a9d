// The yardstick of the start-up benchmark: a bare frameless Qt window of the
// main window's size, nothing in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(1200, 700);
    window.show();
    return app.exec();
}
