// Cutting a text into its lines, as the text lists and the settings files of
// both programs are read.
#pragma once

#include <QString>
#include <QStringList>

// The pieces of a text between line ends (LF, CRLF or a lone CR), ends not
// kept: a text that ends with a line end has one more, empty piece last.
QStringList TextLines(const QString& text);
