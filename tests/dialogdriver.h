// Answers the captioned file dialogs in tests, as a person at the keyboard would.
#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "filedialogs.h"

namespace talvix::test {

// Answers the next showing of dlg by typing name and confirming (a null name cancels).
// `meanwhile` runs once the name is confirmed, before the dialog's run returns.
inline void answerFileDialog(TCustomOpenDialog* dlg, const QString& name,
                             std::function<void()> meanwhile = {}) {
    auto* conn = new QMetaObject::Connection;
    *conn =
        QObject::connect(dlg, &TCustomOpenDialog::shown, [conn, name, meanwhile](QFileDialog* d) {
            QObject::disconnect(*conn);
            delete conn;
            auto answer = [d, name, meanwhile] {
                if (name.isNull()) {
                    d->close();
                    return;
                }
                auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, name);
                QMetaObject::invokeMethod(d, "accept");
                if (meanwhile) meanwhile();
            };
            // Once the dialog has read its folder, so that its own selection does not replace
            // the typed name.
            auto* model = d->findChild<QFileSystemModel*>();
            const QString folder = QFileInfo(d->directory().absolutePath()).canonicalFilePath();
            auto* loaded = new QMetaObject::Connection;
            *loaded = QObject::connect(
                model, &QFileSystemModel::directoryLoaded, d,
                [loaded, folder, answer](const QString& path) {
                    if (QFileInfo(path).canonicalFilePath() != folder) return;
                    QObject::disconnect(*loaded);
                    delete loaded;
                    // After the dialog's own handling of the loaded folder.
                    QTimer::singleShot(0, answer);
                },
                Qt::QueuedConnection);
        });
}

}  // namespace talvix::test
