/*
 * Copies the four tags of one TClassePai onto another.
 */
#include "ClassePai.h"

void TClassePai::Assign(const TClassePai& Source)
{
    TagInteiro = Source.TagInteiro;
    TagReal = Source.TagReal;
    TagTexto = Source.TagTexto;
    TagObjeto = Source.TagObjeto;
}
