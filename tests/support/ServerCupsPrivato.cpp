/*
 * Runs a private cupsd whose only destination is one cups-pdf queue, for tests that print. avvia
 * must run first: it checks for root and the installed tools, and lays out the server's folders in
 * a QTemporaryDir. It writes cupsd.conf and cups-files.conf there, plus one cups-pdf configuration
 * file in /etc/cups. It then starts cupsd in the foreground and exports CUPS_SERVER. preparaCoda
 * then creates the queue. Around each print, a test takes prima(), then calls aspettaPdf, which
 * polls the server's job list through libcups and picks out the single new file. ferma, also run
 * by the destructor, stops cupsd and removes the file in /etc/cups.
 */
#include "ServerCupsPrivato.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <cups/cups.h>
#include <unistd.h>

namespace numerella::prova {

namespace {

const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kConfigurazioniCupsPdf = QStringLiteral("/etc/cups");

} // namespace

// The process id in the queue name keeps two test programs running at once from sharing a queue or
// its /etc/cups configuration file.
ServerCupsPrivato::ServerCupsPrivato()
    : m_coda(QStringLiteral("numerella-prova-%1").arg(QCoreApplication::applicationPid()))
{}

ServerCupsPrivato::~ServerCupsPrivato()
{
    // The destructor calls ferma, so the file written to /etc/cups is removed even when a test
    // returns early.
    ferma();
}

QString ServerCupsPrivato::scrivi(const QString& nome, const QString& testo) const
{
    // The path is returned so that avvia can hand the file straight to cupsd on its command line.
    const QString percorso = QDir(m_cartella.path()).filePath(nome);
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(testo.toUtf8());
    return percorso;
}

// Empty means success. With merged channels, the failure text carries both the standard output and
// the standard error of lpadmin.
QString ServerCupsPrivato::esegui(const QString& programma, const QStringList& argomenti) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000))
        return programma + QStringLiteral(" did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programma + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
    return {};
}

QString ServerCupsPrivato::cartellaUscita() const
{
    return QDir(m_cartella.path()).filePath(QStringLiteral("uscita"));
}

QString ServerCupsPrivato::avvia()
{
    // cups-pdf runs only as root (its backend is mode 0700) and reads its configuration from /etc/cups.
    if (geteuid() != 0)
        return QStringLiteral("a cupsd with the cups-pdf backend needs root");
    // With explicit paths, findExecutable searches only those folders, not PATH.
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (cupsd.isEmpty() || lpadmin.isEmpty())
        return QStringLiteral("cupsd or lpadmin is not installed (packages cups, cups-client)");
    if (!QFileInfo::exists(kBackend) || !QFileInfo::exists(kPpd) || !QFileInfo(kConfigurazioniCupsPdf).isDir())
        return QStringLiteral("the cups-pdf queue is not installed (package printer-driver-cups-pdf)");
    if (!m_cartella.isValid())
        return QStringLiteral("no temporary folder");

    // The filters run as the lp user: they must be able to walk into the folder.
    QDir radice(m_cartella.path());
    // The root of the temporary folder becomes 0755, so the lp user can traverse into it and read
    // it.
    QFile::setPermissions(radice.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    for (const char* sotto : {"spool/tmp", "cache", "state", "log", "uscita", "spool-cups-pdf"})
        radice.mkpath(QString::fromLatin1(sotto));
    // This mask sets every read, write and execute flag for owner, user, group and others. Only
    // the temporary spool and the output folder get it, because filters and the backend write
    // there as other users.
    const auto tutti = QFileDevice::Permissions(0x7777);
    QFile::setPermissions(radice.filePath(QStringLiteral("spool/tmp")), tutti);
    QFile::setPermissions(cartellaUscita(), tutti);

    const QString r = radice.path();
    const QString socket = radice.filePath(QStringLiteral("cups.sock"));
    // Listen names only the socket file, so the server opens no network port.
    const QString confCupsd =
        scrivi(QStringLiteral("cupsd.conf"),
               QStringLiteral("Listen %1\n"
                              "Browsing No\n"
                              "WebInterface No\n"
                              "DefaultAuthType None\n"
                              "LogLevel warn\n"
                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                              "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                   .arg(socket));
    // Every folder the server writes to is inside the temporary folder; only the filter programs
    // and the data files come from the system's CUPS installation.
    const QString confFile =
        scrivi(QStringLiteral("cups-files.conf"),
               QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                              "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                              "PageLog %1/log/page_log\nPrintcap %1/printcap\nSystemGroup root\n"
                              "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                   .arg(r));
    // cups-pdf takes the configuration named after the instance in the device URI (cups-pdf:/<coda>),
    // so this queue writes into the temporary folder and never into a home folder.
    m_confCupsPdf = QDir(kConfigurazioniCupsPdf).filePath(QStringLiteral("cups-pdf-%1.conf").arg(m_coda));
    QFile conf(m_confCupsPdf);
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + m_confCupsPdf;
    // %1 is the output folder, used for both named and anonymous jobs, so every PDF lands in
    // cartellaUscita(); %2 is the temporary root.
    conf.write(QStringLiteral("Out %1\nAnonDirName %1\nSpool %2/spool-cups-pdf\nGrp root\n")
                   .arg(cartellaUscita(), r)
                   .toUtf8());
    conf.close();

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as a child of this QProcess, so ferma can terminate it; -c
    // and -s pass the two files written above.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), confCupsd, QStringLiteral("-s"), confFile});
    if (!m_cupsd.waitForStarted(10000))
        return QStringLiteral("cupsd could not start: ") + m_cupsd.errorString();
    // The wait ends either when the socket appears or when cupsd exits. The second test tells
    // these apart: a cupsd that quits on a bad configuration leaves no socket and is NotRunning,
    // so its output is returned.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_cupsd.state() != QProcess::Running; }, 15000) ||
        m_cupsd.state() != QProcess::Running)
        return QStringLiteral("cupsd could not start: ") + QString::fromLocal8Bit(m_cupsd.readAll());
    // Set in this process's own environment, it sends both the lpadmin children and the libcups
    // calls made with CUPS_HTTP_DEFAULT to the private server.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    return {};
}

QString ServerCupsPrivato::preparaCoda()
{
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    const QString uri = QStringLiteral("cups-pdf:/") + m_coda;
    // -E enables the queue and lets it accept jobs. The device URI's instance name selects the
    // cups-pdf configuration written by avvia. The second call, making the queue the default, runs
    // only if the first one succeeded.
    QString errore = esegui(lpadmin, {QStringLiteral("-p"), m_coda, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                                      QStringLiteral("-P"), kPpd});
    if (errore.isEmpty())
        errore = esegui(lpadmin, {QStringLiteral("-d"), m_coda});
    return errore;
}

QString ServerCupsPrivato::registroErrori() const
{
    QFile scheda(QDir(m_cartella.path()).filePath(QStringLiteral("log/error_log")));
    return scheda.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(scheda.readAll()) : QString();
}

void ServerCupsPrivato::ferma()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        // The server gets 10 s to exit on SIGTERM before it is killed.
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (!m_confCupsPdf.isEmpty()) {
        QFile::remove(m_confCupsPdf);
        // Clearing the path makes a second ferma, such as the destructor's after an explicit call,
        // skip the removal.
        m_confCupsPdf.clear();
    }
}

QStringList ServerCupsPrivato::pdf() const
{
    // Sorted by name, so prima() and pdf() list the same files in the same order.
    return QDir(cartellaUscita()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

namespace {

// An id of 0 means no new job has been seen yet; aspettaPdf uses it to pick its message.
struct StatoLavoro
{
    int id = 0;
    ipp_jstate_t stato = IPP_JSTATE_PENDING;
};

QList<StatoLavoro> lavoriDi(const QString& coda)
{
    QList<StatoLavoro> elenco;
    cups_job_t* lavori = nullptr;
    // myjobs is 0 and CUPS_WHICHJOBS_ALL is passed, so the list holds every user's jobs, completed
    // ones included.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lavori, coda.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        elenco.append({lavori[i].id, lavori[i].state});
    // cupsFreeJobs releases the array that cupsGetJobs2 allocated.
    cupsFreeJobs(n, lavori);
    return elenco;
}

} // namespace

QList<int> ServerCupsPrivato::lavori() const
{
    QList<int> id;
    for (const StatoLavoro& l : lavoriDi(m_coda))
        id.append(l.id);
    return id;
}

QString ServerCupsPrivato::aspettaPdf(const Prima& prima, QString& errore, int secondi) const
{
    StatoLavoro lavoro;
    // The job is over when the server says so: completed (the backend has written and closed the file),
    // or stopped, cancelled or aborted. A file that merely looks complete is not a finished job.
    const bool finito = QTest::qWaitFor(
        [&] {
            // The first job id absent from `prima` is taken as the new job.
            for (const StatoLavoro& l : lavoriDi(m_coda))
                if (!prima.lavori.contains(l.id)) {
                    // The last state seen is kept, so a time-out can report how far the job got.
                    lavoro = l;
                    // In IPP's numbering, stopped (6), cancelled (7), aborted (8) and completed
                    // (9) are the states from STOPPED up. So this returns true for any final
                    // state, and aspettaPdf checks for completed below.
                    return l.stato >= IPP_JSTATE_STOPPED;
                }
            return false;
        },
        secondi * 1000);
    if (!finito) {
        // If no new job ever appeared, lavoro.id stays 0 and the "no job" message is chosen.
        errore = lavoro.id ? QStringLiteral("job %1 still in state %2 after %3 s").arg(lavoro.id).arg(lavoro.stato)
                           : QStringLiteral("no job reached the queue in %1 s").arg(secondi);
        errore += QStringLiteral("\n") + registroErrori();
        return {};
    }
    if (lavoro.stato != IPP_JSTATE_COMPLETED) {
        errore = QStringLiteral("job %1 ended in state %2 (6 stopped, 7 cancelled, 8 aborted)\n")
                     .arg(lavoro.id)
                     .arg(lavoro.stato) +
                 registroErrori();
        return {};
    }
    // The queue names its files after the job's title: the new one is the file the job wrote.
    QStringList nuovi = pdf();
    // Names that were already present are removed. A completed job counts only when exactly one
    // file is left, for example a single new file when one file existed before.
    for (const QString& nome : prima.file)
        nuovi.removeAll(nome);
    if (nuovi.size() != 1) {
        errore = QStringLiteral("job %1 completed with %2 new files in the output folder\n")
                     .arg(lavoro.id)
                     .arg(nuovi.size()) +
                 registroErrori();
        return {};
    }
    return QDir(cartellaUscita()).filePath(nuovi.constFirst());
}

} // namespace numerella::prova
