// Validity checks of received text, for callers that must know whether a
// whole value has arrived before reading it (JSONStream). The reader itself
// never needs them: it turns whatever it cannot read into null nodes.
#pragma once

#include <string>

// True when the text is exactly one array or object (white space and
// comments allowed, nesting at most 127 levels below the root).
bool isValidJSON(const std::string& text);
// True when the text is such a value or could still become one: text cut
// short inside a value passes, a wrong byte before the end does not.
bool isValidJSONPrefix(const std::string& text);
