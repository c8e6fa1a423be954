#pragma once
// The school's roster as its electronic register exports it: a CSV file read into a preview that the teacher
// looks at before anything is stored. Qt Core only; nothing here touches a store.
//
// What is read:
//   - columns found by the titles of their first line: Cognome, Nome, Classe, in any case and order, with
//     blanks around them; other columns (date of birth, tax code, ...) are never read. A title line may
//     follow a few lines of heading, which are listed as refused. Without titles: one name per line.
//   - the separator `;`, `,` or a tab, whichever the title line (or the file) has most of;
//   - UTF-8, with or without its BOM, or Windows-1252 when the bytes are not valid UTF-8; accents are
//     composed (NFC) as a keyboard types them;
//   - RFC 4180 quoting: separators and line breaks inside quotes, "" for a quote, CRLF, LF or CR line ends;
//   - blank lines, and lines of empty fields only, are skipped without a word.
// A line that cannot be a pupil (no name, characters that are not a name's, a pupil already read) is
// refused with its reason; a file that cannot be read at all gets one message in `errore`.
#include <QByteArray>
#include <QList>
#include <QString>

namespace numerella {

// The longest surname or first name, and the longest class name, that an import takes.
inline constexpr int kCaratteriNomeAnagrafe = 60;
inline constexpr int kCaratteriClasse = 40;
// A roster is small: a larger file is not one.
inline constexpr qint64 kByteAnagrafeMassimi = 10 * 1024 * 1024;

// A pupil read from the file, its fields without outer blanks and with inner runs of blanks made one space.
struct AlunnoLetto
{
    QString cognome; // empty when the file has no Cognome column
    QString nome;
    QString classe; // empty when the file has no Classe column
    int riga = 0;   // the file's line it starts on, from 1

    friend bool operator==(const AlunnoLetto&, const AlunnoLetto&) = default;
};

struct RigaRifiutata
{
    int riga = 0;
    QString testo;  // the line as the file has it, shortened to 80 characters
    QString motivo; // why, in Italian, for the teacher
};

struct AnteprimaAnagrafe
{
    QString errore; // not empty: the file could not be read at all, and both lists are empty
    QList<AlunnoLetto> alunni;
    QList<RigaRifiutata> rifiutate;
    QString codifica;          // "UTF-8" or "Windows-1252"
    QChar separatore;          // ';', ',' or '\t' (';' for a file of names alone)
    bool intestazione = false; // a title line named the columns
    bool haCognome = false;    // the file has a Cognome column
    bool haClasse = false;     // the file has a Classe column: otherwise the caller says the class

    bool valida() const { return errore.isEmpty(); }
};

// Reads the file at `percorso`; the messages name it as given.
AnteprimaAnagrafe leggiAnagrafe(const QString& percorso);
// The same on bytes already read; `nomeFile` names them in the messages.
AnteprimaAnagrafe leggiAnagrafeDa(const QByteArray& contenuto, const QString& nomeFile);

} // namespace numerella
