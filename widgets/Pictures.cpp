#include "widgets/Pictures.h"

#include <QDir>
#include <QHash>

// The resources live in a static library: naming their initialiser here makes
// the linker keep them.
static void InitPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace wm {

QIcon ButtonPicture(const char* name) {
    static QHash<QString, QIcon> cache;
    static const bool initialised = (InitPictures(), true);
    (void)initialised;
    const QString key = QString::fromLatin1(name);
    const auto it = cache.constFind(key);
    if (it != cache.cend()) return *it;
    QIcon icon;
    const QDir dir(":/pictures/" + key);
    for (const QString& file : dir.entryList(QDir::Files))
        icon.addFile(dir.filePath(file));
    cache.insert(key, icon);
    return icon;
}

} // namespace wm
