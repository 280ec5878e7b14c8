// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For tests of the history: one core application for the whole test program (the SQL driver is
// a plugin that it finds), and short ways to ask a history file what it holds.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

class CoreApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    std::unique_ptr<QCoreApplication> app;
    int argc{1};
    char name[16] = "history_test";
    char *argv[2] = {name, nullptr};
};

[[maybe_unused]] inline ::testing::Environment *const coreApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

/// A plain connection to a history file for a test to look into, closed when it goes.
class PlainConnection
{
public:
    explicit PlainConnection(const QString &path, const QString &name = QStringLiteral("plain"))
        : m_name(name)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~PlainConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }

    /// Every row of `sql`, each row's columns joined by "|"; errors as one row "error: ...".
    QStringList rows(const QString &sql)
    {
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            return {QStringLiteral("error: ") + query.lastError().text()};
        QStringList found;
        while (query.next()) {
            QStringList columns;
            for (int c = 0; c < query.record().count(); ++c)
                columns.append(query.value(c).isNull() ? QStringLiteral("NULL")
                                                       : query.value(c).toString());
            found.append(columns.join(u'|'));
        }
        return found;
    }
    QString value(const QString &sql)
    {
        const QStringList found = rows(sql);
        return found.isEmpty() ? QString() : found.first();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};
