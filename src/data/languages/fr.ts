<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>App</name>
    <message>
        <source>application_description</source>
        <translation>Un softphone SIP pour les appels audio et vidéo, les réunions et la messagerie.</translation>
    </message>
    <message>
        <source>command_line_arg_order</source>
        <translation>Envoyer un ordre à l'application depuis une ligne de commande</translation>
    </message>
    <message>
        <source>command_line_option_show_help</source>
        <translation>Afficher cette aide</translation>
    </message>
    <message>
        <source>command_line_option_show_app_version</source>
        <translation>Afficher la version de l'application</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch</source>
        <translation>Indiquer le fichier de configuration parlovox à récupérer. Il sera fusionné avec la configuration actuelle.</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch_arg</source>
        <translation>URL, chemin ou fichier</translation>
    </message>
    <message>
        <source>command_line_option_minimized</source>
        <translation>Démarrer réduit</translation>
    </message>
    <message>
        <source>command_line_option_log_to_stdout</source>
        <translation>Afficher des informations de débogage sur la sortie standard pendant l'exécution</translation>
    </message>
    <message>
        <source>command_line_option_print_app_logs_only</source>
        <translation>N'afficher que les journaux de l'application</translation>
    </message>
</context>
<context>
    <name>CoreModel</name>
    <message>
        <source>fetching_config_empty_path_failure_error_message</source>
        <translation>Impossible d'obtenir le chemin du fichier pour récupérer la configuration</translation>
    </message>
</context>
<context>
    <name>OIDCModel</name>
    <message>
        <source>oidc_authentication_empty_reply_error</source>
        <translation>La réponse du serveur est vide !</translation>
    </message>
    <message>
        <source>oidc_authentication_request_temporary_credentials_message</source>
        <translation>En attente d'identifiants temporaires</translation>
    </message>
    <message>
        <source>oidc_authentication_request_authorization_message</source>
        <translation>Autorisation en cours</translation>
    </message>
    <message>
        <source>oidc_authentication_request_token_message</source>
        <translation>En attente du token d'accès</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_token_message</source>
        <translation>Token en cours de rafraîchissement</translation>
    </message>
    <message>
        <source>oidc_authentication_request_auth_message</source>
        <translation>En attente d'autorisation du navigateur</translation>
    </message>
    <message>
        <source>oidc_authentication_not_authenticated_message</source>
        <translation>Non authentifié</translation>
    </message>
    <message>
        <source>oidc_authentication_temporary_credentials_message</source>
        <translation>Identifiants temporaires reçus</translation>
    </message>
    <message>
        <source>oidc_authentication_granted_message</source>
        <translation>Authentification accordée</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_message</source>
        <translation>Token en cours de rafraîchissement</translation>
    </message>
    <message>
        <source>oidc_authentication_timeout_message</source>
        <translation>Timeout : non authentifié</translation>
    </message>
    <message>
        <source>oidc_authentication_network_error</source>
        <translation>Erreur réseau</translation>
    </message>
    <message>
        <source>oidc_authentication_server_error</source>
        <translation>Erreur de serveur</translation>
    </message>
    <message>
        <source>oidc_authentication_token_not_found_error</source>
        <translation>Token OAuth non trouvé</translation>
    </message>
    <message>
        <source>oidc_authentication_token_secret_not_found_error</source>
        <translation>Token OAuth secret non trouvé</translation>
    </message>
    <message>
        <source>oidc_authentication_callback_not_verified_error</source>
        <translation>Retour OAuth non vérifié</translation>
    </message>
    <message>
        <source>oidc_authentication_no_auth_found_in_config_error</source>
        <translation>Pas d'autorisation trouvé dans la configuration OpenID</translation>
    </message>
    <message>
        <source>oidc_authentication_no_token_found_in_config_error</source>
        <translation>Pas de token trouvé dans la configuration OpenID</translation>
    </message>
    <message>
        <source>oidc_authentication_insecure_endpoint_error</source>
        <translation>L'adresse du fournisseur d'identité n'est pas sécurisée</translation>
    </message>
    <message>
        <source>OAuthHttpServerReplyHandler is not listening</source>
        <translation>OAuthHttpServerReplyHandler n'est pas disponible</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>today</source>
        <translation>Aujourd'hui</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>duration_tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>call_zrtp_token_verification_possible_characters</source>
        <translation>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</translation>
    </message>
    <message numerus="yes">
        <source>duration_number_of_days</source>
        <translation>
            <numerusform>%n jour</numerusform>
            <numerusform>%n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_years</source>
        <translation>
            <numerusform>un an</numerusform>
            <numerusform>%1 ans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_month</source>
        <translation>
            <numerusform>un mois</numerusform>
            <numerusform>%1 mois</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_weeks</source>
        <translation>
            <numerusform>une semaine</numerusform>
            <numerusform>%1 semaines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_days</source>
        <translation>
            <numerusform>un jour</numerusform>
            <numerusform>%1 jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nSeconds</source>
        <translation>
            <numerusform>%1 seconde</numerusform>
            <numerusform>%1 secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nMinute</source>
        <translation>
            <numerusform>%1 minute</numerusform>
            <numerusform>%1 minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nHour</source>
        <translation>
            <numerusform>%1 heure</numerusform>
            <numerusform>%1 heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nDay</source>
        <translation>
            <numerusform>%1 jour</numerusform>
            <numerusform>%1 jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nWeek</source>
        <translation>
            <numerusform>%1 semaine</numerusform>
            <numerusform>%1 semaines</numerusform>
        </translation>
    </message>
    <message>
        <source>contact_presence_status_available</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>contact_presence_status_busy</source>
        <translation>Occupé</translation>
    </message>
    <message>
        <source>contact_presence_status_do_not_disturb</source>
        <translation>Ne pas déranger</translation>
    </message>
    <message>
        <source>contact_presence_status_offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>contact_presence_status_away</source>
        <translation>Inactif/Absent</translation>
    </message>
</context>
<context>
    <name>SettingsModel</name>
    <message>
        <source>unknown_audio_device_name</source>
        <translation>Nom de périphérique inconnu</translation>
    </message>
</context>
<context>
    <name>AccountManager</name>
    <message>
        <source>assistant_account_login_already_connected_error</source>
        <translation>Le compte est déjà connecté</translation>
    </message>
    <message>
        <source>assistant_account_login_proxy_address_error</source>
        <translation>Impossible de créer l'adresse du proxy. Veuillez vérifier le nom de domaine.</translation>
    </message>
    <message>
        <source>assistant_account_login_address_configuration_error</source>
        <translation>Impossible de configurer l'adresse : `%1`.</translation>
    </message>
    <message>
        <source>assistant_account_login_registrar_uri_error</source>
        <translation>L'URI du registrar est invalide. Elle doit respecter le format suivant : sip:&lt;host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; est optionnel)</translation>
    </message>
    <message>
        <source>assistant_account_login_outbound_proxy_uri_error</source>
        <translation>L'URI du proxy sortant est invalide. Elle doit respecter le format suivant : sip:&lt;host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; est optionnel)</translation>
    </message>
    <message>
        <source>assistant_account_login_params_configuration_error</source>
        <translation>Impossible de configurer les paramètres du compte.</translation>
    </message>
    <message>
        <source>assistant_account_add_error</source>
        <translation>Impossible d'ajouter le compte.</translation>
    </message>
    <message>
        <source>assistant_account_login_forbidden_error</source>
        <translation>Le nom d'utilisateur et le mot de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>assistant_account_login_error</source>
        <translation>Erreur durant la connexion</translation>
    </message>
    <message>
        <source>assistant_account_creation_timeout</source>
        <translation>Le compte n'a pas été validé à temps. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>assistant_account_creation_validation_page_error</source>
        <translation>Le service de comptes a fourni une adresse non sécurisée pour sa page de validation.</translation>
    </message>
    <message>
        <source>assistant_account_creation_address_error</source>
        <translation>Le service de comptes a renvoyé une adresse inutilisable : %1</translation>
    </message>
</context>
<context>
    <name>AccountDeviceList</name>
    <message>
        <source>manage_account_no_device_found_error_message</source>
        <translation>Erreur lors de la récupération des appareils</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <source>default_account_connection_state_error_toast</source>
        <translation>Erreur durant la connexion</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_server_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur, échec de création de l'adresse à partir de %1</translation>
    </message>
    <message>
        <source>set_outbound_proxy_uri_failed_error_message</source>
        <translation>Impossible de définir le proxy sortant à partir de l'adresse %1. Vérifiez qu'elle suit le format : sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; est facultatif)</translation>
    </message>
    <message>
        <source>set_mwi_server_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur de messagerie vocale, échec de création de l'adresse à partir de %1</translation>
    </message>
    <message>
        <source>set_conference_factory_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur de conversations, échec de création de l'adresse à partir de %1</translation>
    </message>
    <message>
        <source>set_audio_conference_factory_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse du serveur de réunions, échec de création de l'adresse à partir de %1</translation>
    </message>
    <message>
        <source>set_voicemail_address_failed_error_message</source>
        <translation>Impossible de définir l'adresse de messagerie vocale, échec de création de l'adresse à partir de %1</translation>
    </message>
</context>
<context>
    <name>AccountCore</name>
    <message>
        <source>drawer_menu_account_connection_status_cleared</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_progress</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_failed</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_refreshing</source>
        <translation>Actualisation…</translation>
    </message>
    <message>
        <source>manage_account_status_cleared_summary</source>
        <translation>Compte désactivé, vous ne recevrez ni appels ni messages.</translation>
    </message>
    <message>
        <source>manage_account_status_connected_summary</source>
        <translation>Vous êtes en ligne et joignable.</translation>
    </message>
    <message>
        <source>manage_account_status_failed_summary</source>
        <translation>Erreur de connexion, vérifiez vos paramètres.</translation>
    </message>
</context>
</TS>
