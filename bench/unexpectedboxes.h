// A message box would stop a measurement; none is expected, so any that shows is reported and closed.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace bench {

class UnexpectedBoxes
{
public:
    UnexpectedBoxes()
    {
        QObject::connect(&m_poll, &QTimer::timeout, []() {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(box->text()));
                box->done(QMessageBox::Ok);
            }
        });
        m_poll.start(5);
    }

private:
    QTimer m_poll;
};

} // namespace bench
