// The floor of the start-up figures: a bare Qt Quick Controls window of the main window's size with one text,
// started, drawn and ended as the program is.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { visible: true; width: 1512; height: 982; title: \"floor\"\n"
                    "    Text { anchors.centerIn: parent; text: \"Quilbex7\"; font.pixelSize: 24 } }\n");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
