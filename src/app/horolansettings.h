#pragma once

#include <QDate>
#include <QLocale>
#include <QSettings>
#include <QStringList>

// The program's only persistent state: a typed layer over QSettings. Every getter reads the store
// afresh and every setter writes at once.
class HorolanSettings : public QSettings
{
    Q_OBJECT

public:
    explicit HorolanSettings(QObject *parent = nullptr);
    HorolanSettings(const QString &organization, const QString &application = QString(), QObject *parent = nullptr);
    HorolanSettings(Scope scope, const QString &organization, const QString &application = QString(),
                    QObject *parent = nullptr);
    HorolanSettings(Format format, Scope scope, const QString &organization, const QString &application = QString(),
                    QObject *parent = nullptr);
    HorolanSettings(const QString &fileName, Format format, QObject *parent = nullptr);

    QLocale::Language language() const;
    void setLanguage(QLocale::Language language);

    QString url() const;
    void setUrl(const QString &url);

    QString username() const;
    void setUsername(const QString &username);

    // Kept in protected form only (credential store or per-user encryption), never under "password".
    QString password() const;
    // False when neither protected form could be written: then nothing is stored.
    bool setPassword(const QString &password);

    QStringList projects() const;
    void setProjects(const QStringList &projects);
    void prependProject(const QString &project);

    QStringList subprojects() const;
    void setSubprojects(const QStringList &subprojects);
    void prependSubproject(const QString &subproject);

    QStringList workpackages() const;
    void setWorkpackages(const QStringList &workpackages);
    void prependWorkpackage(const QString &workpackage);

    QStringList texte() const;
    void setTexte(const QStringList &texte);
    void prependText(const QString &text);

    QString bookingStartBackgroundColor() const;
    void setBookingStartBackgroundColor(const QString &color);
    QString bookingEndBackgroundColor() const;
    void setBookingEndBackgroundColor(const QString &color);
    QString bookingOtherBackgroundColor() const;
    void setBookingOtherBackgroundColor(const QString &color);
    QString timeAssignmentBackgroundColor() const;
    void setTimeAssignmentBackgroundColor(const QString &color);

    QDate lastUpdateCheck() const;
    void setLastUpdateCheck(const QDate &date);

    // Release list of the update check: the "releasesUrl" key when present, else the build's default.
    QString releasesUrl() const;

private:
    void prependItem(const QString &key, const QString &item);
};
