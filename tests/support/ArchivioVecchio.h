#pragma once
// A store as a pupil's program of an older version left it: the practices and operations of another store,
// copied into a new file brought only up to `versione`, with the columns that version has.
#include "register/store/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace numerella::prova {

inline bool copiaAllaVersione(const QString& sorgente, const QString& file, int versione, QString* errore)
{
    bool fatto = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alla-versione"));
        db.setDatabaseName(file);
        fatto = db.open();
        if (fatto) {
            const ErroreRegistro migrata = migraSqlite(db, versione);
            fatto = !migrata;
            if (migrata && errore)
                *errore = migrata.testo;
        }
        QSqlQuery q(db);
        if (fatto) {
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS sorgente"));
            q.addBindValue(sorgente);
            fatto = q.exec();
        }
        // The columns are those of the catalogue of the version: fixed names.
        for (const QString tabella : {QStringLiteral("pratica"), QStringLiteral("operazione")}) {
            QStringList colonne;
            fatto = fatto && q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabella));
            while (fatto && q.next())
                colonne << q.value(0).toString();
            const QString elenco = colonne.join(QStringLiteral(", "));
            fatto = fatto &&
                    q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM sorgente.%1").arg(tabella, elenco));
        }
        if (!fatto && errore && errore->isEmpty())
            *errore = q.lastError().text() + db.lastError().text();
        q.finish();
        q.exec(QStringLiteral("DETACH DATABASE sorgente"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alla-versione"));
    return fatto;
}

} // namespace numerella::prova
