import QtQuick
import Varizo

// Value box whose edit area opens its own edit window.
RIVadizaCustomInput {
    id: entrada
    RIVadizaEditDialog {
        modelo: (entrada.modelo as TRIVadizaEditInput).Dialog
    }
}
