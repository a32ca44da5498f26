<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>App</name>
    <message>
        <source>application_description</source>
        <translation>Ein SIP-Softphone für Audio- und Videoanrufe, Besprechungen und Chat.</translation>
    </message>
    <message>
        <source>command_line_arg_order</source>
        <translation>Der Anwendung über die Befehlszeile einen Befehl senden</translation>
    </message>
    <message>
        <source>command_line_option_show_help</source>
        <translation>Diese Hilfe anzeigen</translation>
    </message>
    <message>
        <source>command_line_option_show_app_version</source>
        <translation>App-Version anzeigen</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch</source>
        <translation>Die abzurufende Parlovox-Konfigurationsdatei angeben. Sie wird mit der aktuellen Konfiguration zusammengeführt.</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch_arg</source>
        <translation>URL, Pfad oder Datei</translation>
    </message>
    <message>
        <source>command_line_option_minimized</source>
        <translation>Minimiert starten</translation>
    </message>
    <message>
        <source>command_line_option_log_to_stdout</source>
        <translation>Während der Ausführung Debug-Informationen auf stdout ausgeben</translation>
    </message>
    <message>
        <source>command_line_option_print_app_logs_only</source>
        <translation>Nur die Protokolle der Anwendung ausgeben</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>duration_tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>call_zrtp_token_verification_possible_characters</source>
        <translation>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</translation>
    </message>
    <message numerus="yes">
        <source>duration_number_of_days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_years</source>
        <translation>
            <numerusform>ein Jahr</numerusform>
            <numerusform>%1 Jahre</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_month</source>
        <translation>
            <numerusform>ein Monat</numerusform>
            <numerusform>%1 Monate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_weeks</source>
        <translation>
            <numerusform>eine Woche</numerusform>
            <numerusform>%1 Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_days</source>
        <translation>
            <numerusform>ein Tag</numerusform>
            <numerusform>%1 Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nSeconds</source>
        <translation>
            <numerusform>%1 Sekunde</numerusform>
            <numerusform>%1 Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nMinute</source>
        <translation>
            <numerusform>%1 Minute</numerusform>
            <numerusform>%1 Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nHour</source>
        <translation>
            <numerusform>%1 Stunde</numerusform>
            <numerusform>%1 Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nDay</source>
        <translation>
            <numerusform>%1 Tag</numerusform>
            <numerusform>%1 Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nWeek</source>
        <translation>
            <numerusform>%1 Woche</numerusform>
            <numerusform>%1 Wochen</numerusform>
        </translation>
    </message>
    <message>
        <source>contact_presence_status_available</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <source>contact_presence_status_busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <source>contact_presence_status_do_not_disturb</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <source>contact_presence_status_offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>contact_presence_status_away</source>
        <translation>Inaktiv/Abwesend</translation>
    </message>
</context>
<context>
    <name>SettingsModel</name>
    <message>
        <source>unknown_audio_device_name</source>
        <translation>Unbekannter Gerätename</translation>
    </message>
</context>
<context>
    <name>AccountManager</name>
    <message>
        <source>assistant_account_login_already_connected_error</source>
        <translation>Das Konto ist bereits verbunden</translation>
    </message>
    <message>
        <source>assistant_account_login_proxy_address_error</source>
        <translation>Die Proxy-Adresse kann nicht erstellt werden. Bitte prüfen Sie den Domainnamen.</translation>
    </message>
    <message>
        <source>assistant_account_login_address_configuration_error</source>
        <translation>Die Adresse kann nicht konfiguriert werden: `%1`.</translation>
    </message>
    <message>
        <source>assistant_account_login_registrar_uri_error</source>
        <translation>Die Registrar-URI ist ungültig. Sie muss diesem Format entsprechen: sip:&lt;host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; ist optional)</translation>
    </message>
    <message>
        <source>assistant_account_login_outbound_proxy_uri_error</source>
        <translation>Die URI des ausgehenden Proxys ist ungültig. Sie muss diesem Format entsprechen: sip:&lt;host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; ist optional)</translation>
    </message>
    <message>
        <source>assistant_account_login_params_configuration_error</source>
        <translation>Die Kontoeinstellungen können nicht konfiguriert werden.</translation>
    </message>
    <message>
        <source>assistant_account_add_error</source>
        <translation>Das Konto kann nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>assistant_account_login_forbidden_error</source>
        <translation>Benutzername und Passwort stimmen nicht überein</translation>
    </message>
    <message>
        <source>assistant_account_login_error</source>
        <translation>Fehler bei der Verbindung</translation>
    </message>
    <message>
        <source>assistant_account_creation_timeout</source>
        <translation>Das Konto wurde nicht rechtzeitig bestätigt. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>assistant_account_creation_validation_page_error</source>
        <translation>Der Kontodienst hat eine unsichere Adresse für seine Bestätigungsseite geliefert.</translation>
    </message>
    <message>
        <source>assistant_account_creation_address_error</source>
        <translation>Der Kontodienst hat eine unbrauchbare Adresse geliefert: %1</translation>
    </message>
</context>
<context>
    <name>AccountDeviceList</name>
    <message>
        <source>manage_account_no_device_found_error_message</source>
        <translation>Fehler beim Abrufen der Geräte</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <source>default_account_connection_state_error_toast</source>
        <translation>Fehler bei der Verbindung</translation>
    </message>
</context>
<context>
    <name>OIDCModel</name>
    <message>
        <source>oidc_authentication_request_temporary_credentials_message</source>
        <translation>Temporäre Anmeldedaten werden angefordert</translation>
    </message>
    <message>
        <source>oidc_authentication_request_authorization_message</source>
        <translation>Autorisierung wird angefordert</translation>
    </message>
    <message>
        <source>oidc_authentication_request_token_message</source>
        <translation>Zugriffstoken wird angefordert</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_token_message</source>
        <translation>Zugriffstoken wird aktualisiert</translation>
    </message>
    <message>
        <source>oidc_authentication_request_auth_message</source>
        <translation>Autorisierung über den Browser anfordern</translation>
    </message>
    <message>
        <source>oidc_authentication_not_authenticated_message</source>
        <translation>Nicht authentifiziert</translation>
    </message>
    <message>
        <source>oidc_authentication_temporary_credentials_message</source>
        <translation>Temporäre Anmeldedaten erhalten</translation>
    </message>
    <message>
        <source>oidc_authentication_granted_message</source>
        <translation>Authentifizierung erfolgreich</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_message</source>
        <translation>Token wird aktualisiert</translation>
    </message>
    <message>
        <source>oidc_authentication_timeout_message</source>
        <translation>Zeitüberschreitung: Nicht authentifiziert</translation>
    </message>
    <message>
        <source>oidc_authentication_network_error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>oidc_authentication_server_error</source>
        <translation>Serverfehler</translation>
    </message>
    <message>
        <source>oidc_authentication_token_not_found_error</source>
        <translation>OAuth-Token nicht gefunden</translation>
    </message>
    <message>
        <source>oidc_authentication_token_secret_not_found_error</source>
        <translation>OAuth-Token-Geheimnis nicht gefunden</translation>
    </message>
    <message>
        <source>oidc_authentication_callback_not_verified_error</source>
        <translation>OAuth-Callback nicht verifiziert</translation>
    </message>
    <message>
        <source>oidc_authentication_empty_reply_error</source>
        <translation>Die Antwort des OIDC-Servers ist leer!</translation>
    </message>
    <message>
        <source>oidc_authentication_no_auth_found_in_config_error</source>
        <translation>Kein Autorisierungs-Endpunkt in der OpenID-Konfiguration gefunden</translation>
    </message>
    <message>
        <source>oidc_authentication_no_token_found_in_config_error</source>
        <translation>Kein Token-Endpunkt in der OpenID-Konfiguration gefunden</translation>
    </message>
    <message>
        <source>oidc_authentication_insecure_endpoint_error</source>
        <translation>Die Adresse des Identitätsanbieters ist nicht sicher</translation>
    </message>
    <message>
        <source>OAuthHttpServerReplyHandler is not listening</source>
        <translation>OAuthHttpServerReplyHandler ist nicht aktiv</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_server_address_failed_error_message</source>
        <translation>Serveradresse kann nicht gesetzt werden, aus %1 ließ sich keine Adresse bilden</translation>
    </message>
    <message>
        <source>set_outbound_proxy_uri_failed_error_message</source>
        <translation>Die Proxy-Adresse %1 kann nicht gesetzt werden. Sie muss diesem Format folgen: sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; ist optional)</translation>
    </message>
    <message>
        <source>set_mwi_server_address_failed_error_message</source>
        <translation>Adresse des Sprachboxservers kann nicht gesetzt werden, aus %1 ließ sich keine Adresse bilden</translation>
    </message>
    <message>
        <source>set_conference_factory_address_failed_error_message</source>
        <translation>Adresse des Unterhaltungsservers kann nicht gesetzt werden, aus %1 ließ sich keine Adresse bilden</translation>
    </message>
    <message>
        <source>set_audio_conference_factory_address_failed_error_message</source>
        <translation>Adresse des Besprechungsservers kann nicht gesetzt werden, aus %1 ließ sich keine Adresse bilden</translation>
    </message>
    <message>
        <source>set_voicemail_address_failed_error_message</source>
        <translation>Sprachboxadresse kann nicht gesetzt werden, aus %1 ließ sich keine Adresse bilden</translation>
    </message>
</context>
<context>
    <name>AccountCore</name>
    <message>
        <source>drawer_menu_account_connection_status_cleared</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_progress</source>
        <translation>Verbindung wird hergestellt…</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_failed</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_refreshing</source>
        <translation>Wird aktualisiert…</translation>
    </message>
    <message>
        <source>manage_account_status_cleared_summary</source>
        <translation>Konto deaktiviert, Sie erhalten keine Anrufe oder Nachrichten.</translation>
    </message>
    <message>
        <source>manage_account_status_connected_summary</source>
        <translation>Sie sind online und erreichbar.</translation>
    </message>
    <message>
        <source>manage_account_status_failed_summary</source>
        <translation>Verbindungsfehler, prüfen Sie Ihre Einstellungen.</translation>
    </message>
</context>
</TS>
