#include "about/ui/PageFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace wm {

std::string FetchPageText(const QString& address, int timeoutMs) {
    const QUrl url(address);
    if (!url.isValid() || url.isRelative()) return {};

    QNetworkAccessManager manager;
    // Straight to the site: a proxy picked up from the environment could
    // divert or hold the request.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("GetSrc"));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);

    std::string text;
    const auto take = [&] {
        if (!reply->isOpen()) return; // aborted: nothing is left to read
        const QByteArray bytes = reply->readAll();
        text.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out restarts with every byte; this one bounds the whole wait.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(timeoutMs);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    if (!reply->isFinished()) reply->abort(); // the application is quitting
    take();

    // An error page is not the page asked for, whatever it holds.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) return {};
    return text;
}

} // namespace wm
