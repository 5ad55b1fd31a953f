#pragma once
// What the records share: reading and writing their one element, and the
// language-dependent default material name.

#include "common/PropertyContainer.h"
#include "persistence/PersistXML.h"

#include <string>

namespace Veltrano::Torvana::Detail {

// Reads the innermost element's attributes when it is named exactly `name`.
void ReadRecordElement(Common::IPropertyContainer& record,
                       const Persistence::CXmlElementStack& stack, const char* name);

// Writes the element as an opening and a closing tag, never as an empty tag.
void WriteRecordElement(const Common::IPropertyContainer& record, Persistence::IWriter& writer,
                        const char* name);

// "Steel" under English, "Stahl" under German; other languages leave the name
// as it is.
void ApplyDefaultMaterialName(std::string& name);

} // namespace Veltrano::Torvana::Detail
