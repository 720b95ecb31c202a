#pragma once

// Every dialog of the program, for the tests that look at all of them.

#include <QDialog>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;

namespace mwtest {

class Fixture;

// The class names of the dialogs, in the order the tests take them.
QStringList dialogNames();
// One row per dialog, in a column "dialog", for a test's _data function.
void addDialogRows();
// Builds the dialog of that class with the fixture's settings and user; the update notice asks `manager`.
// None deletes itself on close: the caller owns it.
std::unique_ptr<QDialog> makeDialog(const QString &name, Fixture &fixture, QNetworkAccessManager *manager);
// The same with the recent lists filled (a subproject and a text to choose), shown and exposed; null when it
// did not appear on the screen.
std::unique_ptr<QDialog> showDialog(const QString &name, Fixture &fixture, QNetworkAccessManager *manager);

} // namespace mwtest
