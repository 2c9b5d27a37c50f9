// Removes entry i of a list when i names one, deleting the object when the
// list owns it through a pointer; an index out of range changes nothing.
// Used by the gradient control's peg lists and the stand-alone time line.
#pragma once

#include <QList>

#include <type_traits>

template <class T>
void DeleteListItem(QList<T>& list, int i)
{
    if (i < 0 || i >= list.size())
        return;
    if constexpr (std::is_pointer_v<T>)
        delete list.at(i);
    list.removeAt(i);
}
