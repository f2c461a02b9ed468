#pragma once
// Numbers in table cells and script words, read as the C runtime reads them: leading spaces, an
// optional sign, then the leading digits; a text without digits reads 0. Whole numbers too large
// saturate, fractions beyond the float range read 0, and the decimal point is always '.'.

int LeadingInt(const char* text);
float LeadingFloat(const char* text);
