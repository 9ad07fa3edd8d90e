// Answers the captioned file dialogs in tests, as a person at the keyboard would.
#pragma once

#include <QFileDialog>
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
            // Once the folder has been read, so the dialog's own selection does not replace the
            // typed name.
            QTimer::singleShot(300, d, [d, name, meanwhile] {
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
            });
        });
}

}  // namespace talvix::test
