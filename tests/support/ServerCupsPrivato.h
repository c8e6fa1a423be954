#pragma once
// A private CUPS server for one test program: a cupsd listening only on a socket in a temporary
// folder, with one cups-pdf queue as its default destination. CUPS_SERVER points at it, so the
// machine's own server and printers never take part. Everything it made is removed when it stops.
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace numerella::prova {

class ServerCupsPrivato
{
public:
    ServerCupsPrivato();
    ~ServerCupsPrivato();

    // Starts the server. Empty when it runs; otherwise why it cannot.
    QString avvia();
    // Adds the cups-pdf queue and makes it the default destination. Empty, or what went wrong.
    QString preparaCoda();
    // The server's error log, to explain a job that never arrived.
    QString registroErrori() const;
    void ferma();
    // The folder where the queue writes its PDF files.
    QString cartellaUscita() const;
    // What the queue held before a print: its jobs and its output files.
    struct Prima
    {
        QList<int> lavori;
        QStringList file;
    };
    Prima prima() const { return {lavori(), pdf()}; }
    // The ids of the queue's jobs, finished or not.
    QList<int> lavori() const;
    // Waits until a job that was not there `prima` reaches its end as the server reports it, then
    // returns the PDF file the queue wrote for it. On failure `errore` says why (no job came, it was
    // stopped, aborted or cancelled, no single new file came of it, or `secondi` went by) and the result
    // is empty.
    QString aspettaPdf(const Prima& prima, QString& errore, int secondi = 120) const;
    QStringList pdf() const;
    QString coda() const { return m_coda; }

private:
    QString scrivi(const QString& nome, const QString& testo) const;
    QString esegui(const QString& programma, const QStringList& argomenti) const;

    QTemporaryDir m_cartella;
    QProcess m_cupsd;
    QString m_coda;
    QString m_confCupsPdf; // the queue's own cups-pdf configuration (cups-pdf reads it from /etc/cups only)
};

} // namespace numerella::prova
