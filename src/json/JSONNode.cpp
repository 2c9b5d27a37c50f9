/*
 * Each JSONNode is a handle to a reference-counted JSONNodeData record, and copies share that
 * record. Every mutator first calls makeUnique (a deep copy) or makeUniqueShallow (a fresh record
 * keeping only name, comment and depth), so other holders never see the change. Readers call fetch
 * on the record before looking at kind, text or children. Parse builds a root that keeps its
 * bracketed text with m_parsed false. Children live in a JSONChildList of heap handles. Positions
 * pair a list pointer with an index, and editing calls check that a position still names this
 * node's current list.
 */
#include "JSONNode.h"

#include "JSONText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kBoolThreshold = 0.00001;   // numbers nearer to 0 read as false
constexpr double kEqualThreshold = 0.00001;  // numbers nearer than this are equal

char Lower(char c)
{
    // Folds ASCII letters only; every other byte must match exactly.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// Truncation toward zero that stays defined for every double.
int Truncate(double value)
{
    // 3.9 gives 3, -3.9 gives -3, 1e20 gives INT_MAX and NaN gives 0. A plain int cast of the last
    // two would be undefined.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// A root record from stripped text: leading comment sections, then one array
// or object; anything else gives an empty null.
JSONNodeData* RootFromStripped(std::string stripped)
{
    auto* root = new JSONNodeData;
    size_t pos = 0;
    std::string comment;
    // Each section runs from one '#' to the next, and several are joined with newlines.
    // "#a##b#[1]" gives comment "a\nb" and text "[1]". An unclosed '#' yields the empty null root.
    while (pos < stripped.size() && stripped[pos] == '#') {
        const size_t close = stripped.find('#', pos + 1);
        if (close == std::string::npos)
            return root;
        if (!comment.empty())
            comment += '\n';
        comment.append(stripped, pos + 1, close - pos - 1);
        pos = close + 1;
    }
    const size_t n = stripped.size();
    // pos never passes n because each closing '#' lies inside the text, so the subtraction cannot
    // wrap. Fewer than two characters cannot hold both brackets.
    if (n - pos < 2)
        return root;
    const char first = stripped[pos];
    const char last = stripped[n - 1];
    if (!((first == '[' && last == ']') || (first == '{' && last == '}')))
        return root;
    root->m_kind = first == '[' ? JSONArray : JSONObject;
    // The record keeps the bracketed text rather than children here; every reader below calls
    // fetch before using kind or children.
    root->m_parsed = false;
    root->m_comment = std::move(comment);
    // With no leading comments the whole string is moved in, with no substring copy.
    if (pos == 0)
        root->m_text = std::move(stripped);
    else
        root->m_text = stripped.substr(pos);
    return root;
}

}   // namespace

// Each kind gets text that toString can return at once: "0" for numbers and "false" for bools.
// Only containers get a child list, which is what append, find and the iterators test for.
JSONNode::JSONNode(JSONType kind) : m_data(new JSONNodeData)
{
    switch (kind) {
    case JSONString:
        m_data->m_kind = kind;
        m_data->m_textEscaped = true;
        break;
    case JSONNumber:
        m_data->m_kind = kind;
        m_data->m_text = "0";
        break;
    case JSONBool:
        m_data->m_kind = kind;
        m_data->m_text = "false";
        break;
    case JSONArray:
    case JSONObject:
        m_data->m_kind = kind;
        m_data->m_children = std::make_unique<JSONChildList>();
        break;
    default:
        break;   // null, and any value that is no kind
    }
}

JSONNode::JSONNode(const std::string& name, const std::string& value) : JSONNode(JSONString)
{
    m_data->m_name = name;
    m_data->m_nameEscaped = true;
    m_data->m_text = value;
}

// A null pointer becomes the empty string.
JSONNode::JSONNode(const std::string& name, const char* value) : JSONNode(name, std::string(value ? value : ""))
{
}

JSONNode::JSONNode(const std::string& name, bool value) : JSONNode(JSONBool)
{
    m_data->m_name = name;
    m_data->m_nameEscaped = true;
    *this = value;
}

JSONNode::JSONNode(const JSONNode& other) : m_data(other.m_data)
{
    ++m_data->m_refCount;
}

JSONNode& JSONNode::operator=(const JSONNode& other)
{
    if (other.m_data == m_data)
        return *this;
    // Take the new record before letting go of the old one, which may own 'other'.
    JSONNodeData* data = other.m_data;
    ++data->m_refCount;
    release();
    m_data = data;
    return *this;
}

JSONNode::~JSONNode()
{
    release();
}

// Wraps a record in a new heap handle that the caller owns.
JSONNode* JSONNode::adopt(JSONNodeData* data)
{
    return new JSONNode(data);
}

void JSONNode::release()
{
    // Each handle holds one count, and the last one to let go deletes the record along with
    // whatever it owns.
    if (--m_data->m_refCount == 0)
        delete m_data;
}

void JSONNode::makeUnique()
{
    if (m_data->m_refCount <= 1)
        return;
    // The old record keeps its other holders and this handle moves to its own deep copy, so edits
    // reach only this node.
    JSONNodeData* copy = m_data->deepCopy();
    --m_data->m_refCount;
    m_data = copy;
}

void JSONNode::makeUniqueShallow()
{
    // Used by setters that replace the whole value. Copying children about to be dropped would be
    // wasted, so only name, escape flag, comment and depth carry over.
    if (m_data->m_refCount <= 1)
        return;
    auto* copy = new JSONNodeData;
    copy->m_name = m_data->m_name;
    copy->m_nameEscaped = m_data->m_nameEscaped;
    copy->m_comment = m_data->m_comment;
    copy->m_depth = m_data->m_depth;
    --m_data->m_refCount;
    m_data = copy;
}

JSONNode& JSONNode::operator=(const std::string& value)
{
    makeUniqueShallow();
    // Dropping the children and zeroing number and bool leave no stale state from the old kind
    // behind the new one.
    m_data->m_children.reset();
    m_data->m_kind = JSONString;
    m_data->m_text = value;
    m_data->m_textEscaped = true;
    m_data->m_number = 0.0;
    m_data->m_bool = false;
    m_data->m_parsed = true;
    return *this;
}

JSONNode& JSONNode::operator=(const char* value)
{
    return *this = std::string(value ? value : "");
}

JSONNode& JSONNode::operator=(bool value)
{
    makeUniqueShallow();
    m_data->m_children.reset();
    m_data->m_kind = JSONBool;
    m_data->m_text = value ? "true" : "false";
    m_data->m_textEscaped = false;
    m_data->m_number = 0.0;
    m_data->m_bool = value;
    m_data->m_parsed = true;
    return *this;
}

void JSONNode::setNumber(double value, std::string text)
{
    makeUniqueShallow();
    m_data->m_children.reset();
    m_data->m_kind = JSONNumber;
    // An empty text has JSONNumberText format the value; a given text is stored as written.
    m_data->m_text = text.empty() ? JSONNumberText(value) : std::move(text);
    m_data->m_textEscaped = false;
    m_data->m_number = value;
    m_data->m_bool = false;
    m_data->m_parsed = true;
}

JSONType JSONNode::type() const
{
    m_data->fetch();
    return m_data->m_kind;
}

std::string JSONNode::name() const
{
    return m_data->m_name;
}

int JSONNode::childCount() const
{
    m_data->fetch();
    return m_data->m_children ? int(m_data->m_children->size()) : 0;
}

const JSONNode* JSONNode::child(int index) const
{
    m_data->fetch();
    if (!m_data->m_children || index < 0)
        return nullptr;
    return m_data->m_children->at(uint32_t(index));
}

JSONNode* JSONNode::child(int index)
{
    // Unsharing before handing out a non-const child pointer keeps edits through it from reaching
    // other holders of this record.
    makeUnique();
    return const_cast<JSONNode*>(static_cast<const JSONNode*>(this)->child(index));
}

long JSONNode::findIndex(const std::string& name, bool noCase, bool backward) const
{
    m_data->fetch();
    const JSONChildList* list = m_data->m_children.get();
    if (!list)
        return -1;
    const long n = long(list->size());
    // Backward searches find the last match. For names a, b, a, a backward search for a gives 2
    // and a forward one gives 0.
    for (long k = 0; k < n; ++k) {
        const long i = backward ? n - 1 - k : k;
        const std::string& candidate = list->at(uint32_t(i))->m_data->m_name;
        if (noCase ? EqualNoCase(candidate, name) : candidate == name)
            return i;
    }
    return -1;
}

const JSONNode* JSONNode::find(const std::string& name) const
{
    const long i = findIndex(name, false, false);
    return i < 0 ? nullptr : m_data->m_children->at(uint32_t(i));
}

JSONNode* JSONNode::find(const std::string& name)
{
    makeUnique();
    return const_cast<JSONNode*>(static_cast<const JSONNode*>(this)->find(name));
}

const JSONNode* JSONNode::findNoCase(const std::string& name) const
{
    const long i = findIndex(name, true, false);
    return i < 0 ? nullptr : m_data->m_children->at(uint32_t(i));
}

JSONNode* JSONNode::findNoCase(const std::string& name)
{
    makeUnique();
    return const_cast<JSONNode*>(static_cast<const JSONNode*>(this)->findNoCase(name));
}

std::string JSONNode::toString() const
{
    m_data->fetch();
    return m_data->m_text;
}

double JSONNode::toFloat() const
{
    m_data->fetch();
    switch (m_data->m_kind) {
    case JSONNull:
        return 0.0;
    case JSONString:
        // A string is converted on each call and the result cached in m_number. Numbers, arrays
        // and objects fall to default and return m_number as stored.
        m_data->m_number = JSONDecimalValue(m_data->m_text);
        return m_data->m_number;
    case JSONBool:
        return m_data->m_bool ? 1.0 : 0.0;
    default:
        return m_data->m_number;
    }
}

int JSONNode::toInt() const
{
    return Truncate(toFloat());
}

bool JSONNode::toBool() const
{
    m_data->fetch();
    switch (m_data->m_kind) {
    case JSONNull:
        return false;
    case JSONBool:
        return m_data->m_bool;
    case JSONString:
        // Only a case-insensitive "true" short-cuts. Any other string is read through toFloat, so
        // "2" is true and "0.000001" false.
        if (EqualNoCase(m_data->m_text, "true"))
            return true;
        break;
    default:
        break;
    }
    const double value = toFloat();
    // Values within 0.00001 of zero read as false, so 0.000001 is false and -0.5 is true.
    return value >= kBoolThreshold || value <= -kBoolThreshold;
}

JSONNode JSONNode::toArray() const
{
    m_data->fetch();
    if (m_data->m_kind == JSONArray)
        return *this;
    if (m_data->m_kind != JSONObject)
        return JSONNode(JSONArray);
    // An object is deep-copied and its members lose their names, since array entries carry none.
    JSONNode copy(m_data->deepCopy());
    copy.m_data->m_kind = JSONArray;
    const JSONChildList& list = *copy.m_data->m_children;
    for (uint32_t i = 0; i < list.size(); ++i) {
        list.at(i)->m_data->m_name.clear();
        list.at(i)->m_data->m_nameEscaped = false;
    }
    return copy;
}

JSONNode JSONNode::toObject() const
{
    m_data->fetch();
    if (m_data->m_kind == JSONObject)
        return *this;
    if (m_data->m_kind != JSONArray)
        return JSONNode(JSONObject);
    // An array becomes an object with each entry's name kept as it is.
    JSONNode copy(m_data->deepCopy());
    copy.m_data->m_kind = JSONObject;
    return copy;
}

bool JSONNode::equals(const JSONNode& other) const
{
    // Handles sharing one record are equal without any fetch.
    if (m_data == other.m_data)
        return true;
    m_data->fetch();
    other.m_data->fetch();
    const JSONNodeData& a = *m_data;
    const JSONNodeData& b = *other.m_data;
    // Names are compared too, so equal values under different member names are unequal.
    if (a.m_kind != b.m_kind || a.m_name != b.m_name)
        return false;
    switch (a.m_kind) {
    case JSONNull:
        return true;
    case JSONString:
        return a.m_text == b.m_text;
    case JSONNumber:
        // Numbers match within 0.00001, so 0.1 + 0.2 equals 0.3.
        return std::fabs(a.m_number - b.m_number) < kEqualThreshold;
    case JSONBool:
        return a.m_bool == b.m_bool;
    default:
        break;
    }
    // Only containers get here. Their children are compared pairwise in order, so objects holding
    // the same members in another order are unequal.
    const uint32_t n = a.m_children->size();
    if (n != b.m_children->size())
        return false;
    for (uint32_t i = 0; i < n; ++i)
        if (!a.m_children->at(i)->equals(*b.m_children->at(i)))
            return false;
    return true;
}

std::string JSONNode::comment() const
{
    return m_data->m_comment;
}

void JSONNode::setName(const std::string& name)
{
    makeUnique();
    m_data->m_name = name;
    m_data->m_nameEscaped = true;
}

void JSONNode::setComment(const std::string& comment)
{
    makeUnique();
    m_data->m_comment = comment;
}

JSONChildList* JSONNode::editableChildren()
{
    // Unshares before fetching, so the returned list belongs to this node alone. Null means this
    // node is no container.
    makeUnique();
    m_data->fetch();
    return m_data->m_children.get();
}

long JSONNode::insertHandles(long index, std::vector<JSONNode> handles)
{
    // Callers must already have called editableChildren and checked the index, since this method
    // neither unshares nor checks. Each new entry shares the given handle's record.
    JSONChildList* list = m_data->m_children.get();
    std::vector<JSONNode*> entries;
    entries.reserve(handles.size());
    for (JSONNode& handle : handles) {
        // A node inside itself would be a cycle: it gets its own copy instead.
        entries.push_back(new JSONNode(handle.m_data == m_data ? handle.duplicate() : handle));
    }
    list->insert(uint32_t(index), entries.data(), uint32_t(entries.size()));
    return index;
}

JSONNode* JSONNode::append(const JSONNode& child)
{
    JSONChildList* list = editableChildren();
    if (!list)
        return nullptr;
    insertHandles(long(list->size()), {child});
    // Returns the new last entry, which shares child's record until either side is edited.
    return list->at(list->size() - 1);
}

JSONNode* JSONNode::prepend(const JSONNode& child)
{
    JSONChildList* list = editableChildren();
    if (!list)
        return nullptr;
    insertHandles(0, {child});
    return list->at(0);
}

std::unique_ptr<JSONNode> JSONNode::remove(const std::string& name)
{
    // Returns the first match, now owned by the caller, or nullptr when there are no children or
    // no match.
    if (!editableChildren())
        return nullptr;
    const long i = findIndex(name, false, false);
    return i < 0 ? nullptr : std::unique_ptr<JSONNode>(m_data->m_children->take(uint32_t(i)));
}

std::unique_ptr<JSONNode> JSONNode::removeNoCase(const std::string& name)
{
    if (!editableChildren())
        return nullptr;
    const long i = findIndex(name, true, false);
    return i < 0 ? nullptr : std::unique_ptr<JSONNode>(m_data->m_children->take(uint32_t(i)));
}

std::unique_ptr<JSONNode> JSONNode::removeAt(int index)
{
    JSONChildList* list = editableChildren();
    if (!list || index < 0)
        return nullptr;
    // take gives nullptr past the end.
    return std::unique_ptr<JSONNode>(list->take(uint32_t(index)));
}

void JSONNode::clear()
{
    // A shallow unshare is enough, since becomeNull discards the value anyway.
    makeUniqueShallow();
    m_data->becomeNull();
}

void JSONNode::convert(int kind)
{
    m_data->fetch();
    // Converting to the current kind does nothing.
    if (kind == m_data->m_kind)
        return;
    switch (kind) {
    case JSONNull:
        clear();
        break;
    case JSONString:
        *this = toString();
        break;
    case JSONNumber:
        *this = toFloat();
        break;
    case JSONBool:
        *this = toBool();
        break;
    case JSONArray:
    case JSONObject: {
        // Name, escape flag and comment are saved because toArray and toObject may return a fresh
        // container without them. makeUnique then makes sure restoring them touches only this
        // node's record.
        const std::string name = m_data->m_name;
        const bool nameEscaped = m_data->m_nameEscaped;
        const std::string comment = m_data->m_comment;
        *this = kind == JSONArray ? toArray() : toObject();
        makeUnique();
        m_data->m_name = name;
        m_data->m_nameEscaped = nameEscaped;
        m_data->m_comment = comment;
        break;
    }
    default:
        break;
    }
}

JSONNode JSONNode::duplicate() const
{
    // A new, unshared deep copy.
    return JSONNode(m_data->deepCopy());
}

void JSONNode::merge(JSONNode& other)
{
    if (other.m_data == m_data)
        return;
    // Both end up on whichever record has more holders, with ties going to this node's. With
    // counts 1 and 3, this node joins other's record and its own is freed.
    if (other.m_data->m_refCount > m_data->m_refCount)
        *this = other;
    else
        other = *this;
}

void JSONNode::merge(std::initializer_list<JSONNode*> nodes)
{
    // Each non-null node drops its own record and shares this one.
    for (JSONNode* node : nodes)
        if (node)
            *node = *this;
}

JSONNode::iterator JSONNode::begin()
{
    // Positions store the list pointer, so the unshare must happen before one is made. A position
    // taken earlier from a shared record names the old list, and erase or insert refuse it.
    JSONChildList* list = editableChildren();
    return iterator(list, 0);
}

JSONNode::iterator JSONNode::end()
{
    JSONChildList* list = editableChildren();
    // A node without children gives begin and end both at 0 with a null list, so a loop over it
    // runs zero times.
    return iterator(list, list ? long(list->size()) : 0);
}

JSONNode::reverse_iterator JSONNode::rbegin()
{
    JSONChildList* list = editableChildren();
    // Reverse positions run from size-1 down to -1, and -1 is rend().
    return reverse_iterator(list, list ? long(list->size()) - 1 : -1);
}

JSONNode::reverse_iterator JSONNode::rend()
{
    return reverse_iterator(editableChildren(), -1);
}

JSONNode::iterator JSONNode::findPosition(const std::string& name)
{
    JSONChildList* list = editableChildren();
    const long i = findIndex(name, false, false);
    // A missing name gives end().
    return i < 0 ? end() : iterator(list, i);
}

JSONNode::iterator JSONNode::findPositionNoCase(const std::string& name)
{
    JSONChildList* list = editableChildren();
    const long i = findIndex(name, true, false);
    return i < 0 ? end() : iterator(list, i);
}

JSONNode::reverse_iterator JSONNode::rfindPosition(const std::string& name)
{
    JSONChildList* list = editableChildren();
    const long i = findIndex(name, false, true);
    return reverse_iterator(list, i);   // -1 is rend()
}

JSONNode::reverse_iterator JSONNode::rfindPositionNoCase(const std::string& name)
{
    JSONChildList* list = editableChildren();
    const long i = findIndex(name, true, true);
    return reverse_iterator(list, i);
}

bool JSONNode::validRange(long first, long last, const JSONChildList* list) const
{
    // Checks a half-open range of array indices within the list. An empty range (first == last)
    // passes, which is how insert tests a single position.
    return list && first >= 0 && first <= last && last <= long(list->size());
}

JSONNode::iterator JSONNode::erase(iterator position)
{
    return erase(position, position + 1);
}

JSONNode::iterator JSONNode::erase(iterator first, iterator last)
{
    JSONChildList* list = editableChildren();
    // Positions from another list, or from this node before it was unshared, are refused with
    // end().
    if (first.m_list != list || last.m_list != list || !validRange(first.m_index, last.m_index, list))
        return end();
    list->erase(uint32_t(first.m_index), uint32_t(last.m_index));
    // The returned position sits at first, which now holds the entry after the removed run.
    return iterator(list, first.m_index);
}

JSONNode::reverse_iterator JSONNode::erase(reverse_iterator position)
{
    return erase(position, position + 1);
}

JSONNode::reverse_iterator JSONNode::erase(reverse_iterator first, reverse_iterator last)
{
    JSONChildList* list = editableChildren();
    // Backward, first..last covers the array indices last+1 up to first.
    if (first.m_list != list || last.m_list != list
        || !validRange(last.m_index + 1, first.m_index + 1, list))
        return rend();
    // With five entries, first at 3 and last at 0 cover 3, 2 and 1, so array entries [1, 4) go.
    // The result at 0 is the next entry going backward.
    list->erase(uint32_t(last.m_index + 1), uint32_t(first.m_index + 1));
    return reverse_iterator(list, last.m_index);
}

template <int Step>
bool JSONNode::collect(JSONPosition<Step> first, JSONPosition<Step> last, std::vector<JSONNode>& handles)
{
    const JSONChildList* list = first.m_list;
    if (!list || last.m_list != list)
        return false;
    // These array bounds serve only the checks and the reserve; the loop walks the range in its
    // own direction.
    const long lo = Step > 0 ? first.m_index : last.m_index + 1;
    const long hi = Step > 0 ? last.m_index : first.m_index + 1;
    if (lo < 0 || lo > hi || hi > long(list->size()))
        return false;
    // Copies first: the range may lie in the list that is about to grow.
    handles.reserve(size_t(hi - lo));
    for (long i = first.m_index; i != last.m_index; i += Step)
        handles.push_back(*list->at(uint32_t(i)));
    if (Step < 0)
        std::reverse(handles.begin(), handles.end());   // kept in array order
    return true;
}

JSONNode::iterator JSONNode::insert(iterator position, const JSONNode& child)
{
    JSONChildList* list = editableChildren();
    if (position.m_list != list || !validRange(position.m_index, position.m_index, list))
        return end();
    return iterator(list, insertHandles(position.m_index, {child}));
}

JSONNode::reverse_iterator JSONNode::insert(reverse_iterator position, const JSONNode& child)
{
    JSONChildList* list = editableChildren();
    const long at = position.m_index + 1;   // before, going backward, is after in the array
    if (position.m_list != list || !validRange(at, at, list))
        return rend();
    return reverse_iterator(list, insertHandles(at, {child}));
}

template <int Step, int RangeStep>
JSONPosition<Step> JSONNode::insertRange(JSONPosition<Step> position, JSONPosition<RangeStep> first,
                                         JSONPosition<RangeStep> last)
{
    std::vector<JSONNode> handles;   // in array order of the source
    const bool validSource = collect(first, last, handles);
    JSONChildList* list = editableChildren();
    // Going backward, "before a position" is after it in the array.
    const long at = Step > 0 ? position.m_index : position.m_index + 1;
    if (!validSource || position.m_list != list || !validRange(at, at, list))
        return JSONPosition<Step>(list, Step > 0 ? (list ? long(list->size()) : 0) : -1);
    // A backward range is traversed, and so inserted, in reverse; a backward
    // position sees the inserted entries in reverse too.
    if ((RangeStep < 0) != (Step < 0))
        std::reverse(handles.begin(), handles.end());
    const long count = long(handles.size());
    insertHandles(at, std::move(handles));
    if (Step > 0)
        return JSONPosition<Step>(list, at);
    // Take a, b, c, d and a backward position at c (2). Inserting x, y stores them reversed at 3,
    // giving a, b, c, y, x, d. The result 3+2-1 = 4 is x, so going backward one meets d, x, y, c.
    // An empty range returns the position unchanged.
    return JSONPosition<Step>(list, count == 0 ? position.m_index : at + count - 1);
}

JSONNode::iterator JSONNode::insert(iterator position, iterator first, iterator last)
{
    return insertRange(position, first, last);
}

JSONNode::iterator JSONNode::insert(iterator position, reverse_iterator first, reverse_iterator last)
{
    return insertRange(position, first, last);
}

JSONNode::reverse_iterator JSONNode::insert(reverse_iterator position, iterator first, iterator last)
{
    return insertRange(position, first, last);
}

JSONNode::reverse_iterator JSONNode::insert(reverse_iterator position, reverse_iterator first, reverse_iterator last)
{
    return insertRange(position, first, last);
}

JSONNode JSONNode::parse(const std::string& text)
{
    // Text that does not strip to optional comment sections and then one array or object gives an
    // empty null node.
    return JSONNode(RootFromStripped(JSONStrip(text, true)));
}

JSONNode JSONNode::parseStripped(const std::string& text)
{
    // Text starting with anything but a bracket, a comment section included, gives an empty null
    // node at once.
    if (text.empty() || (text[0] != '{' && text[0] != '['))
        return JSONNode(new JSONNodeData);
    return JSONNode(RootFromStripped(text));
}

void JSONNode::preparse()
{
    m_data->fetch();
    // Scalars, and records without a child list, end the recursion.
    if (!m_data->m_children)
        return;
    // Each child is fetched and then recursed into, so fetch runs on every record of the tree down
    // to the leaves.
    for (uint32_t i = 0; i < m_data->m_children->size(); ++i) {
        m_data->m_children->at(i)->preparse();
    }
}
