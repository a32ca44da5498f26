<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="application_description">
        <source>A SIP softphone for audio and video calls, meetings and chat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_arg_order">
        <source>Send an order to the application towards a command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_show_help">
        <source>Show this help</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_show_app_version">
        <source>Show app version</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_config_to_fetch">
        <source>Specify the parlovox configuration file to be fetched. It will be merged with the current configuration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_config_to_fetch_arg">
        <source>URL, path or file</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_minimized">
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_log_to_stdout">
        <source>Log to stdout some debug information while running</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="command_line_option_print_app_logs_only">
        <source>Print only logs from the application</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
