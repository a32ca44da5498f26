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
</context>
</TS>
