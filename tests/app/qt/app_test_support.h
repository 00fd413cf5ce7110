/*
 * Shared helpers for the Qt tests: access to the one application object, path conversion and
 * printers that let gtest show Qt values readably.
 */
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <filesystem>
#include <ostream>

#include "app/qt/zelvan_application.h"
#include "tests/support/spy_code_page.h"

namespace zelvan::testing {

// Returns the existing instance and creates none.
ZelvanApplication& App();

QString QtPath(const std::filesystem::path& path);

}  // namespace zelvan::testing

// Readable failure messages for Qt texts and geometry.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QRect& r, std::ostream* out);
void PrintTo(const QSize& s, std::ostream* out);
void PrintTo(const QImage& image, std::ostream* out);
