// No symbol aliases: the sources are compiled under the names sin and cos directly.
#pragma once
#define libm_alias_double(from, to)
