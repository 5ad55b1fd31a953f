#include "records/RecordElement.h"

#include "localisation/StringManager.h"

namespace Veltrano::Torvana::Detail {

void ReadRecordElement(Common::IPropertyContainer& record,
                       const Persistence::CXmlElementStack& stack, const char* name)
{
    if (stack.empty() || stack[0].GetName() != name)
        return;
    Persistence::ReadProperties(record, stack[0]);
}

void WriteRecordElement(const Common::IPropertyContainer& record, Persistence::IWriter& writer,
                        const char* name)
{
    Persistence::CXmlElement element(name);
    // A class whose table could not be built has nothing to save; leaving the
    // element out keeps such a record from turning up empty in a file.
    if (!Persistence::WriteProperties(record, element))
        return;
    writer.StartElement(element);
    writer.EndElement();
}

void ApplyDefaultMaterialName(std::string& name)
{
    const std::string language = IStringManager::Instance()->CurrentLanguage();
    if (language == "English")
        name = "Steel";
    else if (language == "German")
        name = "Stahl";
}

} // namespace Veltrano::Torvana::Detail
