// Renders an SVG picture into a square PNG of the given size: the desktop's icon theme wants fixed sizes
// beside the scalable picture, made at build time with the same renderer the program uses.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    bool isNumber = false;
    const int size = arguments.size() == 4 ? arguments.at(2).toInt(&isNumber) : 0;
    if (!isNumber || size <= 0 || size > 4096) {
        errors << "usage: render_icon <picture.svg> <size> <out.png>\n";
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        errors << "render_icon: cannot read " << arguments.at(1) << "\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(arguments.at(3), "PNG")) {
        errors << "render_icon: cannot write " << arguments.at(3) << "\n";
        return 1;
    }
    return 0;
}
