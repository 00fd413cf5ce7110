#pragma once

#include "inbox/store/database.h"

namespace zelvan::inbox {

// The schema's version, kept in the database's user_version: the number of migrations applied.
int SchemaVersion(Database& db);

// The version this program writes and reads.
int CurrentSchemaVersion();

// Brings the database up to CurrentSchemaVersion, each migration in its own transaction. A
// database written by a newer program is refused (StoreError) rather than misread.
void Migrate(Database& db);

}  // namespace zelvan::inbox
