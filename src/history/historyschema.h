// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QSqlDatabase;
class QSqlError;
class QString;

/// The schema version this program writes, kept in PRAGMA user_version.
inline constexpr int historySchemaVersion = 7;

/// Brings the database from the version in its user_version up to `target`, one step per
/// version, each step in a transaction of its own with the new user_version. An empty database
/// has version 0. On failure the reason is set and false returned; finished steps stay.
bool migrateHistory(QSqlDatabase &db, QString *reason, int target = historySchemaVersion);

/// The schema version of the database, or -1 when it cannot be read.
int historyVersion(QSqlDatabase &db);

/// Whether the tables and columns that `version` has are there (by default the current version);
/// on failure the error of the read that failed is set.
bool checkHistorySchema(QSqlDatabase &db, QSqlError *error, int version = historySchemaVersion);
