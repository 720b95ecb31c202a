#pragma once

#include <QEventLoop>
#include <QString>

// A nested event loop that ends with the success flag and message of the answer it waited for.
class EventLoopWithStatus : public QEventLoop
{
    Q_OBJECT

public:
    explicit EventLoopWithStatus(QObject *parent = nullptr);

    bool success() const { return m_success; }
    const QString &message() const { return m_message; }

public slots:
    void quitWithStatus(bool success, const QString &message);

private:
    bool m_success = false;
    QString m_message;
};
