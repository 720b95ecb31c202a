/*
 * Ends a nested wait, storing the answer's flag and message before quitting.
 */
#include "eventloopwithstatus.h"

EventLoopWithStatus::EventLoopWithStatus(QObject *parent) : QEventLoop(parent) {}

void EventLoopWithStatus::quitWithStatus(bool success, const QString &message)
{
    m_success = success;
    m_message = message;
    quit();
}
