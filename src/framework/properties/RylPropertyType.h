#pragma once

// The declared type of a property and the tag of a value. Documents store these numbers.
enum class RylPropertyType : int
{
    Uninitialized = 0,
    Boolean = 2,
    Integer = 3,
    Real = 4,
    String = 6,
    Filename = 7,
    Folder = 8,
    Color = 9,              // red in the low byte, then green, blue and alpha
    InterpolatedColor = 10, // only asked of AddProperty; the property it makes is a Color
    InputObject = 16,
    DisplayObject = 17,
    DisplaySystem = 18,
    ManipulatorObject = 19,
    ContainerObject = 20,
    Curve = 22 // a curve-valued column of a multi-property; no value carries this tag
};

constexpr bool IsTextType(RylPropertyType eType)
{
    return eType >= RylPropertyType::String && eType <= RylPropertyType::Folder;
}

constexpr bool IsObjectType(RylPropertyType eType)
{
    return eType >= RylPropertyType::InputObject && eType <= RylPropertyType::ContainerObject;
}
