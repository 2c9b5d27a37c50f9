/*
 * Tests for JSONNode. Each handle points at a record with a reference count, and copies share that
 * record until one of them changes. The tests cover how numbers are written, conversions between
 * kinds, search by name, removal and the child-list growth rule. They also cover forward and
 * backward positions, including positions that belong to another list. The helpers read the shared
 * record's count and the capacity of its child list directly, to show when sharing and allocation
 * happen.
 */
#include "JSONNode.h"
#include "JSONText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// The count is the number of handles and list entries that point at this record.
uint32_t RefCount(const JSONNode& node)
{
    return node.data()->m_refCount;
}

// A node with no child list reports capacity 0.
uint32_t Capacity(const JSONNode& node)
{
    return node.data()->m_children ? node.data()->m_children->capacity() : 0;
}

std::vector<std::string> Names(const JSONNode& node)
{
    std::vector<std::string> names;
    for (int i = 0; i < node.childCount(); ++i)
        names.push_back(node.child(i)->name());
    return names;
}

JSONNode NamedList(std::initializer_list<const char*> names)
{
    JSONNode list(JSONObject);
    int value = 0;
    for (const char* name : names)
        list.append(JSONNode(name, value++));
    return list;
}

}   // namespace

TEST(JSONNodeTest, NumberTextsFollowTheWholeNumberAndSixDecimalRules)
{
    struct Case { double value; std::string text; };
    // Values are written with at most six decimals and no trailing zeros, and never with an
    // exponent, so 1e20 comes out in full. 0.0000123 gives 0.000012, and 1e-7 and -0.000001 both
    // give 0 with no minus sign.
    for (const Case& c : {Case{3.0000004, "3"}, {2.5, "2.5"}, {-2.5, "-2.5"}, {-0.000001, "0"},
                          {1e20, "100000000000000000000"}, {0.1, "0.1"}, {-7.0, "-7"},
                          {2.999999999, "3"}, {0.0000123, "0.000012"}, {1e-7, "0"},
                          {18446744073709551615.0 * 4, "73786976294838206464"}}) {
        EXPECT_EQ(JSONNode("n", c.value).toString(), c.text) << c.value;
    }
    // A float goes through double: 0.1f is not exactly 0.1 but prints as it.
    EXPECT_EQ(JSONNode("n", 0.1f).toString(), "0.1");
    // Texts too long for a 64-byte buffer are still whole.
    for (double big : {1e60, -1e300, 1.7976931348623157e308})
        EXPECT_EQ(JSONDecimalValue(JSONNode("n", big).toString()), big);
}

// Whole numbers are written from the integer itself. A double cannot hold 18446744073709551615
// exactly, so going through double would change the last digits.
TEST(JSONNodeTest, IntegerTextsOfEveryWidthAreExact)
{
    EXPECT_EQ(JSONNode("n", int8_t(-128)).toString(), "-128");
    EXPECT_EQ(JSONNode("n", uint8_t(255)).toString(), "255");
    EXPECT_EQ(JSONNode("n", int16_t(-32768)).toString(), "-32768");
    EXPECT_EQ(JSONNode("n", uint32_t(4000000000u)).toString(), "4000000000");
    EXPECT_EQ(JSONNode("n", std::numeric_limits<uint64_t>::max()).toString(), "18446744073709551615");
    EXPECT_EQ(JSONNode("n", std::numeric_limits<int64_t>::min()).toString(), "-9223372036854775808");
    EXPECT_EQ(JSONNode("n", 42).type(), JSONNumber);
    EXPECT_DOUBLE_EQ(JSONNode("n", 42).toFloat(), 42.0);
}

TEST(JSONNodeTest, NonFiniteNumbersKeepTheWrittenTextValid)
{
    // NaN and the infinities keep the number kind but are written as null. toInt gives 0 for NaN
    // and the int limits for the infinities.
    for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        JSONNode node("n", value);
        EXPECT_EQ(node.type(), JSONNumber);
        EXPECT_EQ(node.toString(), "null");
        EXPECT_EQ(node.toInt(), std::isnan(value) ? 0 : value > 0 ? INT_MAX : INT_MIN);
    }
}

TEST(JSONNodeTest, ConstructorsSetKindNameAndEscaping)
{
    const JSONNode text("n", "Ab");
    EXPECT_EQ(text.type(), JSONString);
    EXPECT_EQ(text.name(), "n");
    EXPECT_TRUE(text.data()->m_nameEscaped);
    EXPECT_TRUE(text.data()->m_textEscaped);
    EXPECT_EQ(JSONNode("s", true).toString(), "true");
    EXPECT_EQ(JSONNode("s", false).type(), JSONBool);

    EXPECT_EQ(JSONNode().type(), JSONNull);
    // A null made by the default constructor writes an empty text, while the null left by clear
    // writes "null" (see below).
    EXPECT_EQ(JSONNode().toString(), "");   // a null built empty has no text
    // Arrays and objects get an empty child list at once, and strings get none.
    EXPECT_EQ(JSONNode(JSONArray).data()->m_children->size(), 0u);
    EXPECT_NE(JSONNode(JSONObject).data()->m_children, nullptr);
    EXPECT_EQ(JSONNode(JSONString).data()->m_children, nullptr);
}

TEST(JSONNodeTest, ConversionsToNumbersAndBools)
{
    struct Case { JSONNode node; int asInt; bool asBool; };
    // Strings are read as decimal, with a leading space allowed and a cut toward zero: "42.9"
    // gives 42 and "017" gives 17. A number counts as true once its size clears a small threshold:
    // 0.000001 is false, 0.00002 is true. The string "true" is true but reads as the int 0.
    const Case cases[] = {
        {JSONNode("v", "42.9"), 42, true},
        {JSONNode("v", "abc"), 0, false},
        {JSONNode("v", "0x1F"), 0, false},   // decimal reading only
        {JSONNode("v", "017"), 17, true},
        {JSONNode("v", " -8"), -8, true},
        {JSONNode("v", "true"), 0, true},
        {JSONNode("v", -3.7), -3, true},
        {JSONNode("v", 0.000001), 0, false},
        {JSONNode("v", 0.00002), 0, true},
        {JSONNode("v", -0.00002), 0, true},
        {JSONNode("v", true), 1, true},
        {JSONNode("v", false), 0, false},
        {JSONNode(), 0, false},
        {JSONNode(JSONArray), 0, false},
        // Beyond the int range the result saturates instead of being undefined.
        {JSONNode("v", 1e10), INT_MAX, true},
        {JSONNode("v", -1e10), INT_MIN, true},
        {JSONNode("v", "1e999"), INT_MAX, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node.toInt(), c.asInt) << c.node.toString();
        EXPECT_EQ(c.node.toBool(), c.asBool) << c.node.toString();
    }
    const JSONNode text("v", "2.5");
    EXPECT_DOUBLE_EQ(text.toFloat(), 2.5);
    // Reading a string as a number does not change its kind.
    EXPECT_EQ(text.type(), JSONString);   // the kind stays
}

TEST(JSONNodeTest, FindTakesTheFirstOfDuplicateNamesAndComparesBytesOrLetters)
{
    // The names differ only in case, and "typ" appears twice.
    JSONNode object(JSONObject);
    object.append(JSONNode("typ", 1));
    object.append(JSONNode("Typ", 2));
    object.append(JSONNode("typ", 3));
    const JSONNode& view = object;
    ASSERT_NE(view.find("typ"), nullptr);
    // find compares the exact bytes and returns the first match, so value 3 is never reached.
    EXPECT_EQ(view.find("typ")->toInt(), 1);
    EXPECT_EQ(view.find("Typ")->toInt(), 2);
    EXPECT_EQ(view.findNoCase("TYP")->toInt(), 1);
    EXPECT_EQ(view.find("ty"), nullptr);
    EXPECT_EQ(view.findNoCase("typs"), nullptr);
    // The trailing NUL makes the name four bytes long, so it does not match "typ".
    EXPECT_EQ(view.find(std::string("typ\0", 4)), nullptr);
    EXPECT_EQ(JSONNode("typ", 1).find("typ"), nullptr);   // only containers are searched
}

TEST(JSONNodeTest, ChildOutsideTheListIsNone)
{
    // Valid indexes run from 0 to childCount()-1.
    const JSONNode list = NamedList({"a", "b"});
    EXPECT_NE(list.child(1), nullptr);
    EXPECT_EQ(list.child(2), nullptr);
    EXPECT_EQ(list.child(-1), nullptr);
    EXPECT_EQ(JSONNode("a", 1).child(0), nullptr);
    EXPECT_EQ(JSONNode("a", 1).childCount(), 0);
}

TEST(JSONNodeTest, CopiesShareOneRecordUntilTheFirstChange)
{
    JSONNode a = NamedList({"x", "y"});
    JSONNode b = a;
    // Copying shares the record: the two handles make a count of 2.
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(RefCount(a), 2u);

    // The first change gives b a record of its own. a keeps the old one with a count of 1, and its
    // name stays empty.
    b.setName("renamed");
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(RefCount(a), 1u);
    EXPECT_EQ(RefCount(b), 1u);
    EXPECT_EQ(a.name(), "");
    // The copy is deep: no child record is shared with the source any more.
    EXPECT_NE(a.child(0)->data(), b.child(0)->data());

    b = a;
    // Assigning a handle to itself leaves the count unchanged.
    b = b;
    EXPECT_EQ(RefCount(a), 2u);
    b = JSONNode("z", 1);   // releases the shared record
    EXPECT_EQ(RefCount(a), 1u);
}

TEST(JSONNodeTest, ChangingAChildThroughACopyLeavesTheOriginalAlone)
{
    JSONNode a = NamedList({"x", "y"});
    JSONNode b = a;
    *b.child(0) = "changed";
    b.find("y")->setName("w");
    EXPECT_EQ(Names(a), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(a.child(0)->toInt(), 0);
    EXPECT_EQ(b.child(0)->toString(), "changed");
    EXPECT_EQ(Names(b), (std::vector<std::string>{"x", "w"}));
}

TEST(JSONNodeTest, AppendingOneChildTwiceSharesItUntilOneEntryChanges)
{
    JSONNode list(JSONArray);
    const JSONNode child("n", 5);
    list.append(child);
    list.append(child);
    EXPECT_EQ(list.child(0)->data(), list.child(1)->data());
    // Three references share one record: the local child and both list entries.
    EXPECT_EQ(RefCount(child), 3u);

    *list.child(0) = 6;
    EXPECT_EQ(list.child(0)->toInt(), 6);
    EXPECT_EQ(list.child(1)->toInt(), 5);
    EXPECT_EQ(child.toInt(), 5);
    EXPECT_EQ(RefCount(child), 2u);
}

TEST(JSONNodeTest, ANodeAppendedToItselfGetsACopyNotACycle)
{
    JSONNode list = NamedList({"a"});
    // The appended child is a copy of the list as it was before the append, so it holds one child,
    // not itself.
    list.append(list);
    ASSERT_EQ(list.childCount(), 2);
    EXPECT_EQ(list.child(1)->childCount(), 1);
    EXPECT_EQ(list.child(1)->child(0)->name(), "a");
}

TEST(JSONNodeTest, ChildArrayGrowsByDoublingFromEightAndIsFreedWhenEmptied)
{
    JSONNode list(JSONArray);
    EXPECT_EQ(Capacity(list), 0u);
    for (int i = 0; i < 8; ++i)
        list.append(JSONNode("", i));
    // The first append allocates room for 8, and the ninth doubles it to 16.
    EXPECT_EQ(Capacity(list), 8u);
    list.append(JSONNode("", 8));
    EXPECT_EQ(Capacity(list), 16u);

    list.removeAt(0);
    // After a removal the capacity is cut back to the size, 8 here.
    EXPECT_EQ(Capacity(list), 8u);   // capacity follows the size after a removal
    while (list.childCount() > 0)
        list.removeAt(list.childCount() - 1);
    // Removing the last child frees the list, and the next insert starts again at 8.
    EXPECT_EQ(Capacity(list), 0u);
    list.prepend(JSONNode("", 1));
    EXPECT_EQ(Capacity(list), 8u);
}

TEST(JSONNodeTest, ReservingRoomFollowsTheGrowthRule)
{
    JSONChildList list;
    list.reserveMore(3);
    EXPECT_EQ(list.capacity(), 8u);
    list.reserveMore(20);
    EXPECT_EQ(list.capacity(), 32u);
    JSONChildList big;
    big.reserveMore(20);
    EXPECT_EQ(big.capacity(), 20u);
    JSONChildList exact;
    exact.reserveMore(8);
    exact.reserveMore(0);   // size + 0 reaching the capacity still grows
    EXPECT_EQ(exact.capacity(), 8u);
}

TEST(JSONNodeTest, RemoveHandsTheChildToTheCaller)
{
    JSONNode object = NamedList({"a", "B", "c"});
    // The removed child is handed over in a unique_ptr. removeNoCase matches "B" for "b".
    std::unique_ptr<JSONNode> b = object.removeNoCase("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->toInt(), 1);
    EXPECT_EQ(Names(object), (std::vector<std::string>{"a", "c"}));
    // "B" is gone, so a second removal finds nothing and returns null.
    EXPECT_EQ(object.remove("B"), nullptr);
    EXPECT_EQ(object.remove("c")->toInt(), 2);
    EXPECT_EQ(object.removeAt(5), nullptr);
    EXPECT_EQ(object.removeAt(-1), nullptr);
    EXPECT_EQ(object.removeAt(0)->name(), "a");
    EXPECT_EQ(object.childCount(), 0);

    JSONNode number("n", 1);
    // A scalar has no children, so adding or removing returns null and its kind stays a number.
    EXPECT_EQ(number.append(JSONNode("x", 2)), nullptr);
    EXPECT_EQ(number.prepend(JSONNode("x", 2)), nullptr);
    EXPECT_EQ(number.remove("x"), nullptr);
    EXPECT_EQ(number.type(), JSONNumber);
}

TEST(JSONNodeTest, PrependPutsTheChildFirst)
{
    JSONNode list = NamedList({"b", "c"});
    list.prepend(JSONNode("a", 9));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(JSONNodeTest, ClearAndConvertChangeTheKind)
{
    JSONNode object = NamedList({"a", "b"});
    object.setName("o");
    // clear keeps the name, turns the kind to null and drops the children. The null written
    // afterwards is "null".
    object.clear();
    EXPECT_EQ(object.type(), JSONNull);
    EXPECT_EQ(object.toString(), "null");
    EXPECT_EQ(object.childCount(), 0);
    EXPECT_EQ(object.name(), "o");

    JSONNode number("v", 2.5);
    number.convert(JSONString);
    EXPECT_EQ(number.type(), JSONString);
    EXPECT_EQ(number.toString(), "2.5");
    number.convert(JSONNumber);
    EXPECT_DOUBLE_EQ(number.toFloat(), 2.5);
    number.convert(JSONBool);
    EXPECT_TRUE(number.toBool());
    // An unknown kind number leaves the node as it was.
    number.convert(9);
    EXPECT_EQ(number.type(), JSONBool);
    number.convert(JSONNull);
    EXPECT_EQ(number.toString(), "null");

    JSONNode members = NamedList({"a", "b"});
    members.setName("m");
    members.convert(JSONArray);
    EXPECT_EQ(members.type(), JSONArray);
    // Turning an object into an array keeps the children but drops their names.
    EXPECT_EQ(Names(members), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(members.name(), "m");
    members.convert(JSONObject);
    EXPECT_EQ(members.type(), JSONObject);
    EXPECT_EQ(members.childCount(), 2);

    JSONNode text("t", "x");
    // Converting a scalar to a container gives an empty one and keeps the name.
    text.convert(JSONObject);
    EXPECT_EQ(text.type(), JSONObject);
    EXPECT_EQ(text.childCount(), 0);
    EXPECT_EQ(text.name(), "t");
}

TEST(JSONNodeTest, ToArrayAndToObjectShareOrCopy)
{
    const JSONNode array(JSONArray);
    // Asking a node for the kind it already has returns a handle on the same record.
    EXPECT_EQ(array.toArray().data(), array.data());
    const JSONNode object = NamedList({"a"});
    EXPECT_EQ(object.toObject().data(), object.data());

    // Converting needs a record of its own, so the source's child names stay.
    const JSONNode asArray = object.toArray();
    EXPECT_NE(asArray.data(), object.data());
    EXPECT_EQ(asArray.child(0)->name(), "");
    EXPECT_EQ(object.child(0)->name(), "a");
    EXPECT_EQ(JSONNode("s", "x").toArray().type(), JSONArray);
    EXPECT_EQ(JSONNode("s", "x").toObject().childCount(), 0);
}

TEST(JSONNodeTest, EqualityComparesKindNameAndValues)
{
    struct Case { JSONNode a; JSONNode b; bool equal; };
    const Case cases[] = {
        {JSONNode("n", 1.0), JSONNode("n", 1.000001), true},
        {JSONNode("n", 1.0), JSONNode("n", 1.0001), false},
        {JSONNode("n", 1), JSONNode("m", 1), false},
        {JSONNode("n", 1), JSONNode("n", "1"), false},
        {JSONNode("n", "x"), JSONNode("n", "x"), true},
        {JSONNode("n", true), JSONNode("n", false), false},
        {JSONNode(), JSONNode::parse("x"), true},
        {NamedList({"a", "b"}), NamedList({"a", "b"}), true},
        {NamedList({"a", "b"}), NamedList({"a"}), false},
        {NamedList({"a", "b"}), NamedList({"b", "a"}), false},
        {JSONNode::parse("[1,[2,\"x\"]]"), JSONNode::parse("[1.0, [2, \"x\"]]"), true},
        {JSONNode::parse("[1,[2,\"x\"]]"), JSONNode::parse("[1,[2,\"y\"]]"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.write() << " vs " << c.b.write();
    const JSONNode shared = NamedList({"a"});
    const JSONNode copy = shared;
    // Handles on one shared record compare equal.
    EXPECT_TRUE(shared == copy);
}

TEST(JSONNodeTest, DuplicateIsUnsharedAndDeep)
{
    const JSONNode source = NamedList({"a", "b"});
    // duplicate gives a record with a count of 1 and new child records, unlike a plain copy.
    JSONNode copy = source.duplicate();
    EXPECT_EQ(RefCount(copy), 1u);
    EXPECT_NE(copy.child(0)->data(), source.child(0)->data());
    EXPECT_TRUE(copy.equals(source));
    // Only the exact size is allocated.
    EXPECT_EQ(Capacity(copy), 2u);
}

TEST(JSONNodeTest, MergeMakesHandlesShareTheBusierRecord)
{
    JSONNode a("a", 1);
    JSONNode b("b", 2);
    JSONNode b2 = b;
    // a's record has one reference and b's has two, so a moves onto b's record and takes its name.
    // The count becomes 3: a, b and b2.
    a.merge(b);   // b's record has two references
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(a.name(), "b");
    EXPECT_EQ(RefCount(b2), 3u);

    JSONNode c("c", 3);
    JSONNode d("d", 4);
    // With equal counts the caller's record wins, so d takes c's name.
    c.merge(d);   // a tie keeps the first one's
    EXPECT_EQ(d.name(), "c");

    JSONNode e("e", 5);
    JSONNode f("f", 6);
    JSONNode g("g", 7);
    // A null entry in the list is passed over, and the others all move onto e's record.
    e.merge({&f, &g, nullptr});
    EXPECT_EQ(f.data(), e.data());
    EXPECT_EQ(g.data(), e.data());
    EXPECT_EQ(RefCount(e), 3u);
}

TEST(JSONNodeTest, CommentsAreKeptOnTheNode)
{
    JSONNode node("a", 1);
    JSONNode copy = node;
    // Setting a comment is a change, so it unshares the copy first.
    copy.setComment("note");
    EXPECT_EQ(copy.comment(), "note");
    EXPECT_EQ(node.comment(), "");
}

TEST(JSONNodeTest, ForwardPositionsFindEraseAndInsert)
{
    JSONNode list = NamedList({"a", "b", "c", "d"});
    JSONNode::iterator b = list.findPosition("b");
    ASSERT_NE(b, list.end());
    EXPECT_EQ(b->name(), "b");
    EXPECT_EQ(list.findPosition("z"), list.end());
    EXPECT_EQ(list.findPositionNoCase("C")->name(), "c");

    // erase returns the position of the next child.
    JSONNode::iterator next = list.erase(b);
    EXPECT_EQ(next->name(), "c");
    // Erasing up to the end returns end.
    next = list.erase(list.begin() + 1, list.end());
    EXPECT_EQ(next, list.end());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a"}));

    // insert returns the position of the new child.
    JSONNode::iterator inserted = list.insert(list.begin(), JSONNode("z", 0));
    EXPECT_EQ(inserted, list.begin());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"z", "a"}));

    next = list.erase(list.begin());
    EXPECT_EQ(next, list.begin());
    next = list.erase(list.begin());
    EXPECT_EQ(next, list.end());
    EXPECT_EQ(list.childCount(), 0);
    EXPECT_EQ(list.begin(), list.end());
}

TEST(JSONNodeTest, RangeInsertsKeepOrderAndReverseABackwardRange)
{
    JSONNode source = NamedList({"a", "b", "c"});
    JSONNode list = NamedList({"x", "y"});
    // A range insert returns the first child inserted. The inserted entries share records with the
    // source.
    JSONNode::iterator first = list.insert(list.begin() + 1, source.begin(), source.end());
    EXPECT_EQ(first->name(), "a");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"x", "a", "b", "c", "y"}));
    EXPECT_EQ(list.child(1)->data(), source.child(0)->data());   // shared records

    JSONNode reversed = NamedList({"x"});
    // A backward range is inserted in the order it is walked, so the children come in reverse.
    reversed.insert(reversed.end(), source.rbegin(), source.rend());
    EXPECT_EQ(Names(reversed), (std::vector<std::string>{"x", "c", "b", "a"}));

    // A range of the list itself survives the growth it causes.
    JSONNode self = NamedList({"a", "b", "c", "d", "e", "f", "g", "h"});
    // The range covers the whole list, which is at capacity 8, so inserting it grows the list to
    // 16. All eight source children must still arrive whole.
    self.insert(self.end(), self.begin(), self.end());
    EXPECT_EQ(self.childCount(), 16);
    EXPECT_EQ(self.child(15)->name(), "h");
}

TEST(JSONNodeTest, BackwardPositionsWorkFromTheEnd)
{
    JSONNode list = NamedList({"a", "b", "a", "c"});
    JSONNode::reverse_iterator lastA = list.rfindPosition("a");
    ASSERT_NE(lastA, list.rend());
    // rfindPosition walks from the end, so it finds the "a" at index 2 before the one at index 0.
    EXPECT_EQ(lastA.index(), 2);
    EXPECT_EQ(list.rfindPosition("z"), list.rend());

    // The next backward position is the one at the lower index, so erasing index 2 returns "b".
    JSONNode::reverse_iterator next = list.erase(lastA);
    EXPECT_EQ(next->name(), "b");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));

    // Before a backward position is after it in the array.
    JSONNode::reverse_iterator inserted = list.insert(list.rbegin(), JSONNode("z", 0));
    EXPECT_EQ(inserted->name(), "z");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c", "z"}));

    // rbegin to rbegin+2 covers "z" and "c", so the next backward position is "b".
    next = list.erase(list.rbegin(), list.rbegin() + 2);
    EXPECT_EQ(next->name(), "b");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));

    JSONNode source = NamedList({"p", "q"});
    // Inserting at rend works backward from the front, so p and then q each go first, which gives
    // q, p, a, b. The position returned is "p".
    inserted = list.insert(list.rend(), source.begin(), source.end());
    EXPECT_EQ(inserted->name(), "p");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"q", "p", "a", "b"}));
    EXPECT_EQ(list.erase(list.rbegin(), list.rend()), list.rend());
    EXPECT_EQ(list.childCount(), 0);
}

TEST(JSONNodeTest, PositionsOutsideTheListChangeNothing)
{
    JSONNode list = NamedList({"a", "b"});
    JSONNode other = NamedList({"c"});
    // A position from another list, end, an index past the end or a range whose start follows its
    // end is refused. The call returns end and changes nothing.
    EXPECT_EQ(list.erase(other.begin()), list.end());
    EXPECT_EQ(list.erase(list.end()), list.end());
    EXPECT_EQ(list.erase(list.begin() + 5), list.end());
    EXPECT_EQ(list.erase(list.end(), list.begin()), list.end());
    EXPECT_EQ(list.insert(list.begin() + 3, JSONNode("z", 0)), list.end());
    EXPECT_EQ(list.insert(other.begin(), JSONNode("z", 0)), list.end());
    EXPECT_EQ(list.insert(list.begin(), other.end(), other.begin()), list.end());
    EXPECT_EQ(list.erase(list.rend()), list.rend());
    // rbegin()-1 points past the last child in backward order, so the insert is refused and rend
    // is returned.
    EXPECT_EQ(list.insert(list.rbegin() - 1, JSONNode("z", 0)), list.rend());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));

    JSONNode number("n", 1);
    // A scalar has no child list, so its begin equals its end and inserting into it is refused.
    EXPECT_EQ(number.begin(), number.end());
    EXPECT_EQ(number.insert(number.begin(), JSONNode("z", 0)), number.end());
    EXPECT_EQ(number.type(), JSONNumber);
}

TEST(JSONNodeTest, APositionTakenBeforeACopyIsRefusedAfterTheCopyChanged)
{
    JSONNode list = NamedList({"a", "b"});
    JSONNode::iterator position = list.begin();
    JSONNode copy = list;
    // The next change unshares 'list'; the old position belongs to 'copy' now.
    EXPECT_EQ(list.erase(position), list.end());
    EXPECT_EQ(list.childCount(), 2);
    EXPECT_EQ(copy.childCount(), 2);
}
