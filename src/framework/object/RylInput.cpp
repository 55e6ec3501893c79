/*
 * Gives each input object a disabled property whose value is the object itself.
 */
#include "framework/object/RylInput.h"

#include "framework/properties/RylProperty.h"

RylInput::RylInput()
{
    if (RylProperty* pThis = AddProperty(c_szThisPropertyName, RylPropertyType::InputObject))
    {
        pThis->SetInputObject(this);
        pThis->SetEnabled(false);
    }
}
