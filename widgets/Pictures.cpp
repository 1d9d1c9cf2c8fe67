#include "widgets/Pictures.h"

#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources live in a static library: naming their initialiser here makes
// the linker keep them.
static void InitPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace wm {
namespace {

// A drawing rendered at each size the first time it is asked for, so the
// window's icon and the logo cost only the sizes shown. Rendered here rather
// than by Qt's SVG icon plugin, which a copy of the program may lack.
class DrawingEngine final : public QIconEngine {
public:
    explicit DrawingEngine(QString file) : file_(std::move(file)) {}
    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const qint64 key = (qint64(size.width()) << 32) | size.height();
        const auto it = rendered_.constFind(key);
        if (it != rendered_.cend()) return *it;
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QSvgRenderer drawing(file_);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing.render(&painter);
        painter.end();
        rendered_.insert(key, picture);
        return picture;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QIconEngine* clone() const override { return new DrawingEngine(*this); }

private:
    QString file_;
    QHash<qint64, QPixmap> rendered_;
};

} // namespace

QIcon ButtonPicture(const char* name) {
    static QHash<QString, QIcon> cache;
    static const bool initialised = (InitPictures(), true);
    (void)initialised;
    const QString key = QString::fromLatin1(name);
    const auto it = cache.constFind(key);
    if (it != cache.cend()) return *it;
    QIcon icon;
    const QDir dir(":/pictures/" + key);
    for (const QString& file : dir.entryList(QDir::Files)) {
        if (file.endsWith(".svg"))
            icon = QIcon(new DrawingEngine(dir.filePath(file)));
        else
            icon.addFile(dir.filePath(file));
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace wm
