import QtQuick
import Parlovox
import SettingsCpp

// The codec lists of the advanced form, held by the settings page: a switch edited in the form lives in these
// entries, so it survives a change of form and is committed whenever the settings are saved.
QtObject {
    id: mainItem

    property PayloadTypeProxy audioPayloadTypeProxy: PayloadTypeProxy {
        filterType: PayloadTypeProxy.Audio | PayloadTypeProxy.NotDownloadable
    }
    property PayloadTypeProxy videoPayloadTypeProxy: PayloadTypeProxy {
        filterType: PayloadTypeProxy.Video | PayloadTypeProxy.NotDownloadable
    }
    property PayloadTypeProxy downloadableVideoPayloadTypeProxy: PayloadTypeProxy {
        filterType: PayloadTypeProxy.Video | PayloadTypeProxy.Downloadable
    }

    // Hands every changed switch to the engine; an entry that did not change writes nothing.
    function commit(): void {
        saveEntries(audioPayloadTypeProxy);
        saveEntries(videoPayloadTypeProxy);
    }

    function saveEntries(proxy: PayloadTypeProxy): void {
        for (let row = 0; row < proxy.count; ++row) {
            const entry = proxy.getAt(row);
            if (entry)
                entry.core.save();
        }
    }

    // An installed plug-in leaves the offers and joins the video codecs.
    function reloadVideo(): void {
        videoPayloadTypeProxy.reload();
        downloadableVideoPayloadTypeProxy.reload();
    }

    property Connections _saved: Connections {
        target: SettingsCpp

        function onIsSavedChanged(saved: bool): void {
            if (saved)
                mainItem.commit();
        }
    }
}
