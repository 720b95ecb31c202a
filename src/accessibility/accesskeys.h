#pragma once

#include <QStringList>

// The labels with an access key each ("&" before the key's letter), no key twice: the first letter of a
// word where it is still free, otherwise any free letter; a label without a free letter gets none. An
// "&" in a label stays a plain "&".
QStringList withAccessKeys(const QStringList &labels);
