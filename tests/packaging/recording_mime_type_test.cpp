#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

// CTest points the lookup at a database built from the system's types and the recording type as
// installed, and at nothing else, so these are the answers a file manager would get.
TEST(RecordingMimeType, FileManagersTellRecordingsByTheSpellingsTheToolAccepts) {
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"run.rec", "application/x-zelvancup-recording"},
        {"RUN.REC", "application/x-zelvancup-recording"},
        // The tool refuses a path with neither ".rec" nor ".REC", so a desktop must not offer it
        // such files.
        {"run.Rec", "application/octet-stream"},
        {"run.rec.txt", "text/plain"},
    };
    const QMimeDatabase database;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(database.mimeTypeForFile(QString::fromUtf8(c.name), QMimeDatabase::MatchExtension)
                      .name()
                      .toStdString(),
                  c.type);
    }
}

// update-mime-database passes over elements it does not know, so a misspelt one would leave
// file managers showing the bare type name and a generic icon.
TEST(RecordingMimeType, FileManagersShowItsNameAndTheApplicationIcon) {
    const QMimeType type =
        QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-zelvancup-recording"));
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type.comment().toStdString(), "ZelvanCup run recording");
    EXPECT_EQ(type.iconName().toStdString(), "zelvancup");
}
