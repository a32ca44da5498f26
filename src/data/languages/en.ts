<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>message_state_idle</source>
        <translation>idle</translation>
    </message>
    <message>
        <source>message_state_in_progress</source>
        <translation>delivery in progress</translation>
    </message>
    <message>
        <source>message_state_delivered</source>
        <translation>sent</translation>
    </message>
    <message>
        <source>message_state_not_delivered</source>
        <translation>error</translation>
    </message>
    <message>
        <source>message_state_file_transfer_error</source>
        <translation>cannot get file from server</translation>
    </message>
    <message>
        <source>message_state_file_transfer_done</source>
        <translation>file transfer has been completed successfully</translation>
    </message>
    <message>
        <source>message_state_delivered_to_user</source>
        <translation>received</translation>
    </message>
    <message>
        <source>message_state_displayed</source>
        <translation>read</translation>
    </message>
    <message>
        <source>message_state_file_transfer__in_progress</source>
        <translation>file transfer in progress</translation>
    </message>
    <message>
        <source>message_state_pending_delivery</source>
        <translation>pending delivery</translation>
    </message>
    <message>
        <source>message_state_file_transfer_cancelling</source>
        <translation>file transfer canceled</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Active speaker</translation>
    </message>
    <message>
        <source>conference_layout_grid</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio only</translation>
    </message>
    <message>
        <source>media_encryption_none</source>
        <translation>None</translation>
    </message>
    <message>
        <source>media_encryption_srtp</source>
        <translation>SRTP</translation>
    </message>
    <message>
        <source>media_encryption_zrtp</source>
        <translation>ZRTP</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>outgoing</source>
        <translation>Outgoing</translation>
    </message>
    <message>
        <source>incoming</source>
        <translation>Incoming</translation>
    </message>
</context>
<context>
    <name>WindowPopups</name>
    <message>
        <source>fps_counter</source>
        <translation>%1 FPS</translation>
    </message>
</context>
<context>
    <name>country</name>
    <message>
        <source>Afghanistan</source>
        <translation>Afghanistan</translation>
    </message>
    <message>
        <source>Albania</source>
        <translation>Albania</translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation>Algeria</translation>
    </message>
    <message>
        <source>AmericanSamoa</source>
        <translation>American Samoa</translation>
    </message>
    <message>
        <source>Andorra</source>
        <translation>Andorra</translation>
    </message>
    <message>
        <source>Angola</source>
        <translation>Angola</translation>
    </message>
    <message>
        <source>Anguilla</source>
        <translation>Anguilla</translation>
    </message>
    <message>
        <source>AntiguaAndBarbuda</source>
        <translation>Antigua and Barbuda</translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation>Argentina</translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation>Armenia</translation>
    </message>
    <message>
        <source>Aruba</source>
        <translation>Aruba</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>Australia</translation>
    </message>
    <message>
        <source>Austria</source>
        <translation>Austria</translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation>Azerbaijan</translation>
    </message>
    <message>
        <source>Bahamas</source>
        <translation>Bahamas</translation>
    </message>
    <message>
        <source>Bahrain</source>
        <translation>Bahrain</translation>
    </message>
    <message>
        <source>Bangladesh</source>
        <translation>Bangladesh</translation>
    </message>
    <message>
        <source>Barbados</source>
        <translation>Barbados</translation>
    </message>
    <message>
        <source>Belarus</source>
        <translation>Belarus</translation>
    </message>
    <message>
        <source>Belgium</source>
        <translation>Belgium</translation>
    </message>
    <message>
        <source>Belize</source>
        <translation>Belize</translation>
    </message>
    <message>
        <source>Benin</source>
        <translation>Benin</translation>
    </message>
    <message>
        <source>Bermuda</source>
        <translation>Bermuda</translation>
    </message>
    <message>
        <source>Bhutan</source>
        <translation>Bhutan</translation>
    </message>
    <message>
        <source>Bolivia</source>
        <translation>Bolivia</translation>
    </message>
    <message>
        <source>BosniaAndHerzegowina</source>
        <translation>Bosnia and Herzegovina</translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation>Botswana</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>Brazil</translation>
    </message>
    <message>
        <source>Brunei</source>
        <translation>Brunei</translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation>Bulgaria</translation>
    </message>
    <message>
        <source>BurkinaFaso</source>
        <translation>Burkina Faso</translation>
    </message>
    <message>
        <source>Burundi</source>
        <translation>Burundi</translation>
    </message>
    <message>
        <source>Cambodia</source>
        <translation>Cambodia</translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation>Cameroon</translation>
    </message>
    <message>
        <source>Canada</source>
        <translation>Canada</translation>
    </message>
    <message>
        <source>CapeVerde</source>
        <translation>Cape Verde</translation>
    </message>
    <message>
        <source>CaymanIslands</source>
        <translation>Cayman Islands</translation>
    </message>
    <message>
        <source>CentralAfricanRepublic</source>
        <translation>Central African Republic</translation>
    </message>
    <message>
        <source>Chad</source>
        <translation>Chad</translation>
    </message>
    <message>
        <source>Chile</source>
        <translation>Chile</translation>
    </message>
    <message>
        <source>China</source>
        <translation>China</translation>
    </message>
    <message>
        <source>Colombia</source>
        <translation>Colombia</translation>
    </message>
    <message>
        <source>Comoros</source>
        <translation>Comoros</translation>
    </message>
    <message>
        <source>PeoplesRepublicOfCongo</source>
        <translation>Congo-Brazzaville</translation>
    </message>
    <message>
        <source>DemocraticRepublicOfCongo</source>
        <translation>Congo-Kinshasa</translation>
    </message>
    <message>
        <source>CookIslands</source>
        <translation>Cook Islands</translation>
    </message>
    <message>
        <source>CostaRica</source>
        <translation>Costa Rica</translation>
    </message>
    <message>
        <source>Croatia</source>
        <translation>Croatia</translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation>Cuba</translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation>Cyprus</translation>
    </message>
    <message>
        <source>CzechRepublic</source>
        <translation>Czechia</translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation>Denmark</translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation>Djibouti</translation>
    </message>
    <message>
        <source>Dominica</source>
        <translation>Dominica</translation>
    </message>
    <message>
        <source>DominicanRepublic</source>
        <translation>Dominican Republic</translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation>Ecuador</translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation>Egypt</translation>
    </message>
    <message>
        <source>ElSalvador</source>
        <translation>El Salvador</translation>
    </message>
    <message>
        <source>EquatorialGuinea</source>
        <translation>Equatorial Guinea</translation>
    </message>
    <message>
        <source>Eritrea</source>
        <translation>Eritrea</translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation>Estonia</translation>
    </message>
    <message>
        <source>Swaziland</source>
        <translation>Eswatini</translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation>Ethiopia</translation>
    </message>
    <message>
        <source>FalklandIslands</source>
        <translation>Falkland Islands</translation>
    </message>
    <message>
        <source>FaroeIslands</source>
        <translation>Faroe Islands</translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation>Fiji</translation>
    </message>
    <message>
        <source>Finland</source>
        <translation>Finland</translation>
    </message>
    <message>
        <source>France</source>
        <translation>France</translation>
    </message>
    <message>
        <source>FrenchGuiana</source>
        <translation>French Guiana</translation>
    </message>
    <message>
        <source>FrenchPolynesia</source>
        <translation>French Polynesia</translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation>Gabon</translation>
    </message>
    <message>
        <source>Gambia</source>
        <translation>Gambia</translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation>Georgia</translation>
    </message>
    <message>
        <source>Germany</source>
        <translation>Germany</translation>
    </message>
    <message>
        <source>Ghana</source>
        <translation>Ghana</translation>
    </message>
    <message>
        <source>Gibraltar</source>
        <translation>Gibraltar</translation>
    </message>
    <message>
        <source>Greece</source>
        <translation>Greece</translation>
    </message>
    <message>
        <source>Greenland</source>
        <translation>Greenland</translation>
    </message>
    <message>
        <source>Grenada</source>
        <translation>Grenada</translation>
    </message>
    <message>
        <source>Guadeloupe</source>
        <translation>Guadeloupe</translation>
    </message>
    <message>
        <source>Guam</source>
        <translation>Guam</translation>
    </message>
    <message>
        <source>Guatemala</source>
        <translation>Guatemala</translation>
    </message>
    <message>
        <source>GuineaBissau</source>
        <translation>Guinea-Bissau</translation>
    </message>
    <message>
        <source>Guinea</source>
        <translation>Guinea</translation>
    </message>
    <message>
        <source>Guyana</source>
        <translation>Guyana</translation>
    </message>
    <message>
        <source>Haiti</source>
        <translation>Haiti</translation>
    </message>
    <message>
        <source>Honduras</source>
        <translation>Honduras</translation>
    </message>
    <message>
        <source>HongKong</source>
        <translation>Hong Kong</translation>
    </message>
    <message>
        <source>Hungary</source>
        <translation>Hungary</translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation>Iceland</translation>
    </message>
    <message>
        <source>India</source>
        <translation>India</translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation>Indonesia</translation>
    </message>
    <message>
        <source>Iran</source>
        <translation>Iran</translation>
    </message>
    <message>
        <source>Iraq</source>
        <translation>Iraq</translation>
    </message>
    <message>
        <source>Ireland</source>
        <translation>Ireland</translation>
    </message>
    <message>
        <source>Israel</source>
        <translation>Israel</translation>
    </message>
    <message>
        <source>Italy</source>
        <translation>Italy</translation>
    </message>
    <message>
        <source>IvoryCoast</source>
        <translation>Ivory Coast</translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation>Jamaica</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>Japan</translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation>Jordan</translation>
    </message>
    <message>
        <source>Kazakhstan</source>
        <translation>Kazakhstan</translation>
    </message>
    <message>
        <source>Kenya</source>
        <translation>Kenya</translation>
    </message>
    <message>
        <source>Kiribati</source>
        <translation>Kiribati</translation>
    </message>
    <message>
        <source>Kuwait</source>
        <translation>Kuwait</translation>
    </message>
    <message>
        <source>Kyrgyzstan</source>
        <translation>Kyrgyzstan</translation>
    </message>
    <message>
        <source>Laos</source>
        <translation>Laos</translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation>Latvia</translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation>Lebanon</translation>
    </message>
    <message>
        <source>Lesotho</source>
        <translation>Lesotho</translation>
    </message>
    <message>
        <source>Liberia</source>
        <translation>Liberia</translation>
    </message>
    <message>
        <source>Libya</source>
        <translation>Libya</translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation>Liechtenstein</translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation>Lithuania</translation>
    </message>
    <message>
        <source>Luxembourg</source>
        <translation>Luxembourg</translation>
    </message>
    <message>
        <source>Macau</source>
        <translation>Macao</translation>
    </message>
    <message>
        <source>Macedonia</source>
        <translation>North Macedonia</translation>
    </message>
    <message>
        <source>Madagascar</source>
        <translation>Madagascar</translation>
    </message>
    <message>
        <source>Malawi</source>
        <translation>Malawi</translation>
    </message>
    <message>
        <source>Malaysia</source>
        <translation>Malaysia</translation>
    </message>
    <message>
        <source>Maldives</source>
        <translation>Maldives</translation>
    </message>
    <message>
        <source>Mali</source>
        <translation>Mali</translation>
    </message>
    <message>
        <source>Malta</source>
        <translation>Malta</translation>
    </message>
    <message>
        <source>MarshallIslands</source>
        <translation>Marshall Islands</translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation>Martinique</translation>
    </message>
    <message>
        <source>Mauritania</source>
        <translation>Mauritania</translation>
    </message>
    <message>
        <source>Mauritius</source>
        <translation>Mauritius</translation>
    </message>
    <message>
        <source>Mayotte</source>
        <translation>Mayotte</translation>
    </message>
    <message>
        <source>Mexico</source>
        <translation>Mexico</translation>
    </message>
    <message>
        <source>Micronesia</source>
        <translation>Micronesia</translation>
    </message>
    <message>
        <source>Moldova</source>
        <translation>Moldova</translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation>Monaco</translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation>Mongolia</translation>
    </message>
    <message>
        <source>Montenegro</source>
        <translation>Montenegro</translation>
    </message>
    <message>
        <source>Montserrat</source>
        <translation>Montserrat</translation>
    </message>
    <message>
        <source>Morocco</source>
        <translation>Morocco</translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation>Mozambique</translation>
    </message>
    <message>
        <source>Myanmar</source>
        <translation>Myanmar</translation>
    </message>
    <message>
        <source>Namibia</source>
        <translation>Namibia</translation>
    </message>
    <message>
        <source>NauruCountry</source>
        <translation>Nauru</translation>
    </message>
    <message>
        <source>Nepal</source>
        <translation>Nepal</translation>
    </message>
    <message>
        <source>Netherlands</source>
        <translation>Netherlands</translation>
    </message>
    <message>
        <source>NewCaledonia</source>
        <translation>New Caledonia</translation>
    </message>
    <message>
        <source>NewZealand</source>
        <translation>New Zealand</translation>
    </message>
    <message>
        <source>Nicaragua</source>
        <translation>Nicaragua</translation>
    </message>
    <message>
        <source>Nigeria</source>
        <translation>Nigeria</translation>
    </message>
    <message>
        <source>Niger</source>
        <translation>Niger</translation>
    </message>
    <message>
        <source>Niue</source>
        <translation>Niue</translation>
    </message>
    <message>
        <source>NorfolkIsland</source>
        <translation>Norfolk Island</translation>
    </message>
    <message>
        <source>NorthernMarianaIslands</source>
        <translation>Northern Mariana Islands</translation>
    </message>
    <message>
        <source>DemocraticRepublicOfKorea</source>
        <translation>North Korea</translation>
    </message>
    <message>
        <source>Norway</source>
        <translation>Norway</translation>
    </message>
    <message>
        <source>Oman</source>
        <translation>Oman</translation>
    </message>
    <message>
        <source>Pakistan</source>
        <translation>Pakistan</translation>
    </message>
    <message>
        <source>Palau</source>
        <translation>Palau</translation>
    </message>
    <message>
        <source>PalestinianTerritories</source>
        <translation>Palestinian Territories</translation>
    </message>
    <message>
        <source>Panama</source>
        <translation>Panama</translation>
    </message>
    <message>
        <source>PapuaNewGuinea</source>
        <translation>Papua New Guinea</translation>
    </message>
    <message>
        <source>Paraguay</source>
        <translation>Paraguay</translation>
    </message>
    <message>
        <source>Peru</source>
        <translation>Peru</translation>
    </message>
    <message>
        <source>Philippines</source>
        <translation>Philippines</translation>
    </message>
    <message>
        <source>Poland</source>
        <translation>Poland</translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation>Portugal</translation>
    </message>
    <message>
        <source>PuertoRico</source>
        <translation>Puerto Rico</translation>
    </message>
    <message>
        <source>Qatar</source>
        <translation>Qatar</translation>
    </message>
    <message>
        <source>Reunion</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Romania</source>
        <translation>Romania</translation>
    </message>
    <message>
        <source>RussianFederation</source>
        <translation>Russia</translation>
    </message>
    <message>
        <source>Rwanda</source>
        <translation>Rwanda</translation>
    </message>
    <message>
        <source>SaintHelena</source>
        <translation>Saint Helena</translation>
    </message>
    <message>
        <source>SaintKittsAndNevis</source>
        <translation>Saint Kitts and Nevis</translation>
    </message>
    <message>
        <source>SaintLucia</source>
        <translation>Saint Lucia</translation>
    </message>
    <message>
        <source>SaintPierreAndMiquelon</source>
        <translation>Saint Pierre and Miquelon</translation>
    </message>
    <message>
        <source>SaintVincentAndTheGrenadines</source>
        <translation>Saint Vincent and the Grenadines</translation>
    </message>
    <message>
        <source>Samoa</source>
        <translation>Samoa</translation>
    </message>
    <message>
        <source>SanMarino</source>
        <translation>San Marino</translation>
    </message>
    <message>
        <source>SaoTomeAndPrincipe</source>
        <translation>São Tomé and Príncipe</translation>
    </message>
    <message>
        <source>SaudiArabia</source>
        <translation>Saudi Arabia</translation>
    </message>
    <message>
        <source>Senegal</source>
        <translation>Senegal</translation>
    </message>
    <message>
        <source>Serbia</source>
        <translation>Serbia</translation>
    </message>
    <message>
        <source>Seychelles</source>
        <translation>Seychelles</translation>
    </message>
    <message>
        <source>SierraLeone</source>
        <translation>Sierra Leone</translation>
    </message>
    <message>
        <source>Singapore</source>
        <translation>Singapore</translation>
    </message>
    <message>
        <source>Slovakia</source>
        <translation>Slovakia</translation>
    </message>
    <message>
        <source>Slovenia</source>
        <translation>Slovenia</translation>
    </message>
    <message>
        <source>SolomonIslands</source>
        <translation>Solomon Islands</translation>
    </message>
    <message>
        <source>Somalia</source>
        <translation>Somalia</translation>
    </message>
    <message>
        <source>SouthAfrica</source>
        <translation>South Africa</translation>
    </message>
    <message>
        <source>RepublicOfKorea</source>
        <translation>South Korea</translation>
    </message>
    <message>
        <source>Spain</source>
        <translation>Spain</translation>
    </message>
    <message>
        <source>SriLanka</source>
        <translation>Sri Lanka</translation>
    </message>
    <message>
        <source>Sudan</source>
        <translation>Sudan</translation>
    </message>
    <message>
        <source>Suriname</source>
        <translation>Suriname</translation>
    </message>
    <message>
        <source>Sweden</source>
        <translation>Sweden</translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation>Switzerland</translation>
    </message>
    <message>
        <source>Syria</source>
        <translation>Syria</translation>
    </message>
    <message>
        <source>Taiwan</source>
        <translation>Taiwan</translation>
    </message>
    <message>
        <source>Tajikistan</source>
        <translation>Tajikistan</translation>
    </message>
    <message>
        <source>Tanzania</source>
        <translation>Tanzania</translation>
    </message>
    <message>
        <source>Thailand</source>
        <translation>Thailand</translation>
    </message>
    <message>
        <source>Togo</source>
        <translation>Togo</translation>
    </message>
    <message>
        <source>Tokelau</source>
        <translation>Tokelau</translation>
    </message>
    <message>
        <source>Tonga</source>
        <translation>Tonga</translation>
    </message>
    <message>
        <source>TrinidadAndTobago</source>
        <translation>Trinidad and Tobago</translation>
    </message>
    <message>
        <source>Tunisia</source>
        <translation>Tunisia</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>Turkey</translation>
    </message>
    <message>
        <source>Turkmenistan</source>
        <translation>Turkmenistan</translation>
    </message>
    <message>
        <source>TurksAndCaicosIslands</source>
        <translation>Turks and Caicos Islands</translation>
    </message>
    <message>
        <source>Tuvalu</source>
        <translation>Tuvalu</translation>
    </message>
    <message>
        <source>Uganda</source>
        <translation>Uganda</translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation>Ukraine</translation>
    </message>
    <message>
        <source>UnitedArabEmirates</source>
        <translation>United Arab Emirates</translation>
    </message>
    <message>
        <source>UnitedKingdom</source>
        <translation>United Kingdom</translation>
    </message>
    <message>
        <source>UnitedStates</source>
        <translation>United States</translation>
    </message>
    <message>
        <source>Uruguay</source>
        <translation>Uruguay</translation>
    </message>
    <message>
        <source>Uzbekistan</source>
        <translation>Uzbekistan</translation>
    </message>
    <message>
        <source>Vanuatu</source>
        <translation>Vanuatu</translation>
    </message>
    <message>
        <source>Venezuela</source>
        <translation>Venezuela</translation>
    </message>
    <message>
        <source>Vietnam</source>
        <translation>Vietnam</translation>
    </message>
    <message>
        <source>WallisAndFutunaIslands</source>
        <translation>Wallis and Futuna</translation>
    </message>
    <message>
        <source>Yemen</source>
        <translation>Yemen</translation>
    </message>
    <message>
        <source>Zambia</source>
        <translation>Zambia</translation>
    </message>
    <message>
        <source>Zimbabwe</source>
        <translation>Zimbabwe</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>application_description</source>
        <translation>A SIP softphone for audio and video calls, meetings and chat.</translation>
    </message>
    <message>
        <source>command_line_arg_order</source>
        <translation>Send an order to the application towards a command line</translation>
    </message>
    <message>
        <source>command_line_option_show_help</source>
        <translation>Show this help</translation>
    </message>
    <message>
        <source>command_line_option_show_app_version</source>
        <translation>Show app version</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch</source>
        <translation>Specify the parlovox configuration file to be fetched. It will be merged with the current configuration.</translation>
    </message>
    <message>
        <source>command_line_option_config_to_fetch_arg</source>
        <translation>URL, path or file</translation>
    </message>
    <message>
        <source>command_line_option_minimized</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>command_line_option_log_to_stdout</source>
        <translation>Log to stdout some debug information while running</translation>
    </message>
    <message>
        <source>command_line_option_print_app_logs_only</source>
        <translation>Print only logs from the application</translation>
    </message>
</context>
<context>
    <name>ProvisioningManager</name>
    <message>
        <source>remote_provisioning_dialog</source>
        <translation>Do you want to download and apply remote provisioning from this address ?</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>info_popup_configuration_failed_message</source>
        <translation>Remote provisioning failed : %1</translation>
    </message>
    <message>
        <source>configuration_error_detail</source>
        <translation>not reachable</translation>
    </message>
    <message>
        <source>link_end_call_dialog</source>
        <translation>A link asks to end the call with:</translation>
    </message>
    <message>
        <source>link_decline_call_dialog</source>
        <translation>A link asks to decline the call from:</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>info_popup_new_version_download_label</source>
        <translation>Download it !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_title</source>
        <translation>New version available !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_message</source>
        <translation>A new version of Parlovox (%1) is available at %2</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>info_popup_error_checking_update</source>
        <translation>An error occured while trying to check update. Please try again later or contact support team.</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_title</source>
        <translation>Up to date</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_message</source>
        <translation>Up to date Your version is up to date</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>quit_action</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>mark_all_read_action</source>
        <translation>Mark all as read</translation>
    </message>
    <message>
        <source>show_action</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>hide_action</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>check_for_update</source>
        <translation>Check for update</translation>
    </message>
</context>
<context>
    <name>CoreEventHandler</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>CliModel</name>
    <message>
        <source>fetching_config_link_not_https_error_message</source>
        <translation>A configuration from a link must come from a secure (https) address</translation>
    </message>
</context>
<context>
    <name>CoreModel</name>
    <message>
        <source>fetching_config_empty_path_failure_error_message</source>
        <translation>Could not get file path for fetching config</translation>
    </message>
</context>
<context>
    <name>OIDCModel</name>
    <message>
        <source>oidc_authentication_empty_reply_error</source>
        <translation>OIDC server reply is empty !</translation>
    </message>
    <message>
        <source>oidc_authentication_request_temporary_credentials_message</source>
        <translation>Requesting temporary credentials</translation>
    </message>
    <message>
        <source>oidc_authentication_request_authorization_message</source>
        <translation>Requesting authorization</translation>
    </message>
    <message>
        <source>oidc_authentication_request_token_message</source>
        <translation>Requesting access token</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_token_message</source>
        <translation>Refreshing access token</translation>
    </message>
    <message>
        <source>oidc_authentication_request_auth_message</source>
        <translation>Requesting authorization from browser</translation>
    </message>
    <message>
        <source>oidc_authentication_not_authenticated_message</source>
        <translation>Not authenticated</translation>
    </message>
    <message>
        <source>oidc_authentication_temporary_credentials_message</source>
        <translation>Temporary credentials received</translation>
    </message>
    <message>
        <source>oidc_authentication_granted_message</source>
        <translation>Authentication granted</translation>
    </message>
    <message>
        <source>oidc_authentication_refresh_message</source>
        <translation>Refreshing token</translation>
    </message>
    <message>
        <source>oidc_authentication_timeout_message</source>
        <translation>Timeout: Not authenticated</translation>
    </message>
    <message>
        <source>oidc_authentication_network_error</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>oidc_authentication_server_error</source>
        <translation>Server error</translation>
    </message>
    <message>
        <source>oidc_authentication_token_not_found_error</source>
        <translation>OAuth token not found</translation>
    </message>
    <message>
        <source>oidc_authentication_token_secret_not_found_error</source>
        <translation>OAuth token secret not found</translation>
    </message>
    <message>
        <source>oidc_authentication_callback_not_verified_error</source>
        <translation>OAuth callback not verified</translation>
    </message>
    <message>
        <source>oidc_authentication_no_auth_found_in_config_error</source>
        <translation>No authorization endpoint found in OpenID configuration</translation>
    </message>
    <message>
        <source>oidc_authentication_no_token_found_in_config_error</source>
        <translation>No token endpoint found in OpenID configuration</translation>
    </message>
    <message>
        <source>oidc_authentication_provider_error</source>
        <translation>The identity provider refused the sign-in: %1</translation>
    </message>
    <message>
        <source>oidc_authentication_wrong_issuer_error</source>
        <translation>The identity provider's configuration names another issuer</translation>
    </message>
    <message>
        <source>oidc_authentication_no_id_token_error</source>
        <translation>The identity provider sent no ID token</translation>
    </message>
    <message>
        <source>oidc_authentication_id_token_error</source>
        <translation>The identity provider's ID token is not valid</translation>
    </message>
    <message>
        <source>oidc_authentication_browser_page_received</source>
        <translation>Sign-in received. You can close this page and go back to %1.</translation>
    </message>
    <message>
        <source>oidc_authentication_insecure_endpoint_error</source>
        <translation>The identity provider's address is not secure</translation>
    </message>
    <message>
        <source>OAuthHttpServerReplyHandler is not listening</source>
        <translation>OAuthHttpServerReplyHandler is not listening</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_chatroom_creation_error_message</source>
        <translation>Failed to create 1-1 conversation with %1 !</translation>
    </message>
    <message>
        <source>chat_message_forward_error</source>
        <translation>Cannot forward an invalid message</translation>
    </message>
    <message>
        <source>chat_message_reply_error</source>
        <translation>Cannot reply to invalid message</translation>
    </message>
    <message>
        <source>recorder_error</source>
        <translation>Error with the recorder</translation>
    </message>
    <message>
        <source>chat_error</source>
        <translation>Error in the chat</translation>
    </message>
    <message>
        <source>info_popup_forward_message_error</source>
        <translation>Could not forward message : %1</translation>
    </message>
    <message>
        <source>info_popup_reply_message_error</source>
        <translation>Could not send reply message : %1</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_error_message</source>
        <translation>Could not send voice message : %1</translation>
    </message>
    <message>
        <source>info_popup_send_forward_message_error_message</source>
        <translation>Failed to create forward message</translation>
    </message>
    <message>
        <source>info_popup_send_reply_message_error_message</source>
        <translation>Failed to create reply message</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_sending_error_message</source>
        <translation>Failed to create message from record</translation>
    </message>
    <message>
        <source>open_link_confirmation_dialog</source>
        <translation>Open this link?</translation>
    </message>
    <message>
        <source>today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>duration_tomorrow</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>call_zrtp_token_verification_possible_characters</source>
        <translation>ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789</translation>
    </message>
    <message numerus="yes">
        <source>duration_number_of_days</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_years</source>
        <translation>
            <numerusform>one year</numerusform>
            <numerusform>%1 years</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_month</source>
        <translation>
            <numerusform>one month</numerusform>
            <numerusform>%1 months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_weeks</source>
        <translation>
            <numerusform>one week</numerusform>
            <numerusform>%1 weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>number_of_days</source>
        <translation>
            <numerusform>one day</numerusform>
            <numerusform>%1 days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nSeconds</source>
        <translation>
            <numerusform>%1 second</numerusform>
            <numerusform>%1 seconds</numerusform>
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
            <numerusform>%1 hour</numerusform>
            <numerusform>%1 hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nDay</source>
        <translation>
            <numerusform>%1 day</numerusform>
            <numerusform>%1 days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>nWeek</source>
        <translation>
            <numerusform>%1 week</numerusform>
            <numerusform>%1 weeks</numerusform>
        </translation>
    </message>
    <message>
        <source>contact_presence_status_available</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>contact_presence_status_busy</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>contact_presence_status_do_not_disturb</source>
        <translation>Do not disturb</translation>
    </message>
    <message>
        <source>contact_presence_status_offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>contact_presence_status_away</source>
        <translation>Idle/Away</translation>
    </message>
    <message>
        <source>information_popup_call_not_created_message</source>
        <translation>Call could not be created</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_group_call_not_created_message</source>
        <translation>Group call couldn't be created</translation>
    </message>
</context>
<context>
    <name>AccountManager</name>
    <message>
        <source>assistant_account_login_already_connected_error</source>
        <translation>The account is already connected</translation>
    </message>
    <message>
        <source>assistant_account_login_proxy_address_error</source>
        <translation>Unable to create proxy address. Please check the domain name.</translation>
    </message>
    <message>
        <source>assistant_account_login_address_configuration_error</source>
        <translation>Unable to configure address: `%1`.</translation>
    </message>
    <message>
        <source>assistant_account_login_registrar_uri_error</source>
        <translation>Registrar uri is invalid. Please make sure it matches the following format : sip:&lt;host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; is optional)</translation>
    </message>
    <message>
        <source>assistant_account_login_outbound_proxy_uri_error</source>
        <translation>Outbound proxy uri is invalid. Please make sure it matches the following format : sip:&lt;host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; is optional)</translation>
    </message>
    <message>
        <source>assistant_account_login_params_configuration_error</source>
        <translation>Unable to configure account settings.</translation>
    </message>
    <message>
        <source>assistant_account_add_error</source>
        <translation>Unable to add account.</translation>
    </message>
    <message>
        <source>assistant_account_login_forbidden_error</source>
        <translation>Username and password do not match</translation>
    </message>
    <message>
        <source>assistant_account_login_error</source>
        <translation>Error during connection</translation>
    </message>
    <message>
        <source>assistant_account_creation_timeout</source>
        <translation>The account was not validated in time. Please try again.</translation>
    </message>
    <message>
        <source>assistant_account_creation_validation_page_error</source>
        <translation>The account service gave an unsafe address for its validation page.</translation>
    </message>
    <message>
        <source>assistant_account_creation_address_error</source>
        <translation>The account service returned an unusable address: %1</translation>
    </message>
</context>
<context>
    <name>AccountDeviceList</name>
    <message>
        <source>manage_account_no_device_found_error_message</source>
        <translation>Error retrieving devices</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <source>assistant_no_service_configured</source>
        <translation>No account service is configured: sign in with a SIP account or fetch a remote configuration.</translation>
    </message>
    <message>
        <source>default_account_connection_state_error_toast</source>
        <translation>Error during connection</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>No account yet ?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>Third-party SIP account</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning</source>
        <translation>Remote provisioning</translation>
    </message>
    <message>
        <source>assistant_login_download_remote_config</source>
        <translation>Download a remote configuration</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning_url</source>
        <translation>Please enter the setup link provided to you :</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>Remote provisioning link</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>validate</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>AccountModel</name>
    <message>
        <source>set_server_address_failed_error_message</source>
        <translation>Unable to set server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_outbound_proxy_uri_failed_error_message</source>
        <translation>Unable to set outbound proxy uri from address %1. Please make sure it matches the following format : sip:host&gt;:&lt;port&gt;;transport=&lt;transport&gt; (:&lt;port&gt; is optional)</translation>
    </message>
    <message>
        <source>set_mwi_server_address_failed_error_message</source>
        <translation>Unable to set voicemail server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_conference_factory_address_failed_error_message</source>
        <translation>Unable to set the conversation server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_audio_conference_factory_address_failed_error_message</source>
        <translation>Unable to set the meeting server address, failed creating address from %1</translation>
    </message>
    <message>
        <source>set_voicemail_address_failed_error_message</source>
        <translation>Unable to set voicemail address, failed creating address from %1</translation>
    </message>
</context>
<context>
    <name>AccountCore</name>
    <message>
        <source>drawer_menu_account_connection_status_cleared</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_progress</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_connected</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>drawer_menu_account_connection_status_refreshing</source>
        <translation>Refreshing…</translation>
    </message>
    <message>
        <source>manage_account_status_cleared_summary</source>
        <translation>Account disabled, you will not receive calls or messages.</translation>
    </message>
    <message>
        <source>manage_account_status_connected_summary</source>
        <translation>You are online and reachable.</translation>
    </message>
    <message>
        <source>manage_account_status_failed_summary</source>
        <translation>Connection error, check your settings.</translation>
    </message>
</context>
<context>
    <name>ToolModel</name>
    <message>
        <source>call_error_uninterpretable_sip_address</source>
        <translation>The calling address is not an interpretable SIP address : %1</translation>
    </message>
    <message>
        <source>group_call_error_no_account</source>
        <translation>No default account found, can't create group call</translation>
    </message>
    <message>
        <source>unknown_audio_device_name</source>
        <translation>Unknown device name</translation>
    </message>
    <message>
        <source>group_call_error_creation</source>
        <translation>Group call couldn't be created</translation>
    </message>
    <message>
        <source>group_call_error_participants_invite</source>
        <translation>Couldn't invite participants to group call</translation>
    </message>
    <message>
        <source>conference_invitation</source>
        <translation>Meeting invitation</translation>
    </message>
    <message>
        <source>conference_invitation_updated</source>
        <translation>Meeting modification</translation>
    </message>
    <message>
        <source>conference_invitation_cancelled</source>
        <translation>Meeting cancellation</translation>
    </message>
    <message>
        <source>voice_recording_duration</source>
        <translation>Voice recording (%1)</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentModel</name>
    <message>
        <source>download_error_object_doesnt_exist</source>
        <translation>Internal error : message object associated to this content does not exist anymore !</translation>
    </message>
    <message>
        <source>download_file_server_error</source>
        <translation>Error while trying to download content : %1</translation>
    </message>
    <message>
        <source>download_file_error_no_safe_file_path</source>
        <translation>Unable to create safe file path for: %1</translation>
    </message>
    <message>
        <source>download_file_error_file_transfer_unavailable</source>
        <translation>This file was already downloaded and is no more on the server. Your peer have to resend it if you want to get it</translation>
    </message>
    <message>
        <source>download_file_error_null_name</source>
        <translation>Content name is null, can't download it !</translation>
    </message>
    <message>
        <source>download_file_error_unable_to_download</source>
        <translation>Unable to download file of entry %1</translation>
    </message>
</context>
<context>
    <name>PopupButton</name>
    <message>
        <source>open_popup_panel_accessible_name</source>
        <translation>Open %1 popup</translation>
    </message>
    <message>
        <source>close_popup_panel_accessible_name</source>
        <translation>Close %1 popup</translation>
    </message>
</context>
<context>
    <name>utils</name>
    <message>
        <source>codec_install</source>
        <translation>Codec installation</translation>
    </message>
    <message>
        <source>download_codec</source>
        <translation>Download codec %1 (%2) ?</translation>
    </message>
    <message>
        <source>loading_popup_codec_install_progress</source>
        <translation>Download in progress…</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>information_popup_codec_install_success_text</source>
        <translation>The codec has been successfully installed.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_codec_install_error_text</source>
        <translation>The codec could not be installed.</translation>
    </message>
    <message>
        <source>information_popup_codec_save_error_text</source>
        <translation>The codec could not be saved.</translation>
    </message>
    <message>
        <source>information_popup_codec_download_error_text</source>
        <translation>The codec could not be downloaded.</translation>
    </message>
</context>
<context>
    <name>CreationFormLayout</name>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Find contact</translation>
    </message>
</context>
<context>
    <name>GroupCreationFormLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>group_start_dialog_subject_hint</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>required</source>
        <translation>Required</translation>
    </message>
</context>
<context>
    <name>DecoratedTextField</name>
    <message>
        <source>textfield_error_message_cannot_be_empty</source>
        <translation>can not be empty</translation>
    </message>
    <message>
        <source>textfield_error_message_unknown_format</source>
        <translation>Unknown format</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>show_accessible_name</source>
        <translation>Show %1</translation>
    </message>
    <message>
        <source>hide_accessible_name</source>
        <translation>Hide %1</translation>
    </message>
    <message>
        <source>textfield_custom_button_accessible_name</source>
        <translation>%1 button on %2</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>open_dialer_acccessibility_label</source>
        <translation>Open dialer</translation>
    </message>
    <message>
        <source>clear_text_input_acccessibility_label</source>
        <translation>Clear text input</translation>
    </message>
</context>
<context>
    <name>CallModel</name>
    <message>
        <source>call_error_no_response_toast</source>
        <translation>No response</translation>
    </message>
    <message>
        <source>call_error_forbidden_resource_toast</source>
        <translation>403 : Forbidden resource</translation>
    </message>
    <message>
        <source>call_error_user_declined_toast</source>
        <translation>User declined the call</translation>
    </message>
    <message>
        <source>call_error_user_not_found_toast</source>
        <translation>User was not found</translation>
    </message>
    <message>
        <source>call_error_not_answered_toast</source>
        <translation>Request timeout</translation>
    </message>
    <message>
        <source>call_error_user_busy_toast</source>
        <translation>User is busy</translation>
    </message>
    <message>
        <source>call_error_io_error_toast</source>
        <translation>Unavailable service or network error</translation>
    </message>
    <message>
        <source>call_error_do_not_disturb_toast</source>
        <translation>User cannot be disturbed</translation>
    </message>
    <message>
        <source>call_error_incompatible_media_params_toast</source>
        <translation>User can&apos;t accept your call</translation>
    </message>
    <message>
        <source>call_error_temporarily_unavailable_toast</source>
        <translation>Temporarily unavailable</translation>
    </message>
    <message>
        <source>call_error_server_timeout_toast</source>
        <translation>Server timeout</translation>
    </message>
    <message>
        <source>call_error_gone_toast</source>
        <translation>No longer available</translation>
    </message>
</context>
<context>
    <name>CallCore</name>
    <message>
        <source>media_encryption_none</source>
        <translation>None</translation>
    </message>
    <message>
        <source>media_encryption_srtp</source>
        <translation>SRTP</translation>
    </message>
    <message>
        <source>media_encryption_zrtp</source>
        <translation>ZRTP</translation>
    </message>
    <message>
        <source>media_encryption_post_quantum</source>
        <translation>Post quantum ZRTP</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>call_record_end_message</source>
        <translation>Recording ended</translation>
    </message>
    <message>
        <source>call_record_saved_in_file_message</source>
        <translation>Recording has been saved in file : %1</translation>
    </message>
    <message>
        <source>call_stats_codec_label</source>
        <translation>Codec: %1 / %2 kHz</translation>
    </message>
    <message>
        <source>call_stats_bandwidth_label</source>
        <translation>Bandwidth : %1 %2 kbits/s %3 %4 kbits/s</translation>
    </message>
    <message>
        <source>call_stats_loss_rate_label</source>
        <translation>Loss rate: %1% %2%</translation>
    </message>
    <message>
        <source>call_stats_jitter_buffer_label</source>
        <translation>Jitter buffer : %1 ms</translation>
    </message>
    <message>
        <source>call_stats_resolution_label</source>
        <translation>Video resolution: %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>call_stats_fps_label</source>
        <translation>FPS : %1 %2 %3 %4</translation>
    </message>
</context>
<context>
    <name>CallList</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>info_popup_merge_calls_failed_message</source>
        <translation>Failed to merge calls !</translation>
    </message>
    <message>
        <source>remote_group_call</source>
        <translation>Remote group call</translation>
    </message>
    <message>
        <source>local_group_call</source>
        <translation>Local group call</translation>
    </message>
</context>
<context>
    <name>ChatCore</name>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>info_toast_deleted_message_history</source>
        <translation>Message history has been deleted</translation>
    </message>
    <message>
        <source>chat_message_not_sent_title</source>
        <translation>Message not sent</translation>
    </message>
    <message>
        <source>chat_message_not_made_error</source>
        <translation>The conversation could not make the message. What you wrote is still in the composer.</translation>
    </message>
    <message>
        <source>chat_message_no_file_server_error</source>
        <translation>No file-transfer server is set, so files cannot be sent. What you wrote and the files are still in the composer.</translation>
    </message>
</context>
<context>
    <name>ChatMessageCore</name>
    <message>
        <source>all_reactions_label</source>
        <translation>Reactions</translation>
    </message>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>info_toast_deleted_message</source>
        <translation>The message has been deleted</translation>
    </message>
</context>
<context>
    <name>EventLogCore</name>
    <message>
        <source>conference_created_event</source>
        <translation>You have joined the group</translation>
    </message>
    <message>
        <source>conference_created_terminated</source>
        <translation>You have left the group</translation>
    </message>
    <message>
        <source>conference_participant_added_event</source>
        <translation>%1 has joined</translation>
    </message>
    <message>
        <source>conference_participant_removed_event</source>
        <translation>%1 is no longer in the conversation</translation>
    </message>
    <message>
        <source>conference_participant_set_admin_event</source>
        <translation>%1 is now an admin</translation>
    </message>
    <message>
        <source>conference_participant_unset_admin_event</source>
        <translation>%1 is no longer an admin</translation>
    </message>
    <message>
        <source>conference_subject_changed_event</source>
        <translation>New subject: %1</translation>
    </message>
    <message>
        <source>conference_security_event</source>
        <translation>Security level degraded by %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_lifetime_changed_event</source>
        <translation>Ephemeral messages updated
Expiration : %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_enabled_event</source>
        <translation>Ephemeral messages enabled
Expiration : %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_disabled_event</source>
        <translation>Ephemeral messages disabled</translation>
    </message>
</context>
<context>
    <name>ChatMessagesListView</name>
    <message>
        <source>popup_info_find_message_title</source>
        <translation>Find message</translation>
    </message>
    <message>
        <source>info_popup_last_result_message</source>
        <translation>Last result reached</translation>
    </message>
    <message>
        <source>info_popup_first_result_message</source>
        <translation>First result reached</translation>
    </message>
    <message>
        <source>info_popup_no_result_message</source>
        <translation>No result found</translation>
    </message>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 is writing…</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_title</source>
        <translation>End to end encrypted chat</translation>
    </message>
    <message>
        <source>unencrypted_conversation_warning</source>
        <translation>This conversation is not encrypted !</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_message</source>
        <translation>Messages in this conversation are e2e encrypted.
Only your correspondent can decrypt them.</translation>
    </message>
    <message>
        <source>chat_message_list_not_encrypted_header_message</source>
        <translation>Messages are not end to end encrypted, 
 may sure you don&apos;t share any sensitive information !</translation>
    </message>
</context>
<context>
    <name>MessageImdnStatusInfos</name>
    <message>
        <source>message_details_status_title</source>
        <translation>Message status</translation>
    </message>
</context>
<context>
    <name>MessageReactionsInfos</name>
    <message>
        <source>message_details_reactions_title</source>
        <translation>Reactions</translation>
    </message>
    <message>
        <source>click_to_delete_reaction_info</source>
        <translation>Click to delete</translation>
    </message>
</context>
<context>
    <name>MessageSharedFilesInfos</name>
    <message>
        <source>no_shared_medias</source>
        <translation>No media</translation>
    </message>
    <message>
        <source>no_shared_documents</source>
        <translation>No document</translation>
    </message>
</context>
<context>
    <name>AddressChooserPopup</name>
    <message>
        <source>contact_dialog_pick_phone_number_or_sip_address_title</source>
        <translation>Choose a SIP number or address</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>information_popup_connexion_succeed_title</source>
        <translation>Connection succeed</translation>
    </message>
    <message>
        <source>information_popup_connexion_succeed_message</source>
        <translation>You are logged in %1 mode</translation>
    </message>
    <message>
        <source>interoperable</source>
        <translation>interoperable</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_title</source>
        <translation>Call forwarded</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_message</source>
        <translation>Your correspondent has been transferred to the selected contact</translation>
    </message>
    <message>
        <source>oidc_connection_waiting_message</source>
        <translation>Trying to connect to single sign on on web page ...</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>captcha_validation_loading_message</source>
        <translation>Please validate the captcha on the web page</translation>
    </message>
    <message>
        <source>assistant_register_error_title</source>
        <translation>Error while creating</translation>
    </message>
    <message>
        <source>assistant_register_success_title</source>
        <translation>Account created</translation>
    </message>
    <message>
        <source>assistant_register_success_message</source>
        <translation>The account has been created. You can now log in.</translation>
    </message>
    <message>
        <source>assistant_register_error_code</source>
        <translation>Error in validation code</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Changes have been saved</translation>
    </message>
</context>
<context>
    <name>MainLayout</name>
    <message>
        <source>bottom_navigation_calls_label</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>open_calls_page_accessible_name</source>
        <translation>Open calls pages</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>open_contacts_page_accessible_name</source>
        <translation>Open contacts page</translation>
    </message>
    <message>
        <source>bottom_navigation_conversations_label</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>open_conversations_page_accessible_name</source>
        <translation>Open conversations page</translation>
    </message>
    <message>
        <source>bottom_navigation_meetings_label</source>
        <translation>Meetings</translation>
    </message>
    <message>
        <source>open_contact_page_accessible_name</source>
        <translation>Open meetings page</translation>
    </message>
    <message>
        <source>call_banner_meeting_in_progress</source>
        <translation>Meeting in progress: </translation>
    </message>
    <message>
        <source>call_banner_call_in_progress</source>
        <translation>Call in progress: </translation>
    </message>
    <message>
        <source>call_banner_generic</source>
        <translation>Call in progress</translation>
    </message>
</context>
<context>
    <name>MainTopBar</name>
    <message>
        <source>searchbar_placeholder_text</source>
        <translation>Find contact, call %1</translation>
    </message>
    <message>
        <source>searchbar_placeholder_text_chat_feature_enabled</source>
        <translation>or send message …</translation>
    </message>
    <message>
        <source>do_not_disturb_accessible_name</source>
        <translation>Do not disturb</translation>
    </message>
    <message>
        <source>contact_presence_status_disable_do_not_disturb</source>
        <translation>Disable do not disturb</translation>
    </message>
    <message>
        <source>contact_presence_status_enable_do_not_disturb</source>
        <translation>Enable do not disturb</translation>
    </message>
    <message>
        <source>account_list_accessible_name</source>
        <translation>account list</translation>
    </message>
    <message>
        <source>application_options_accessible_name</source>
        <translation>Application options</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>help_title</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>help_quit_title</source>
        <translation>Quit the app</translation>
    </message>
    <message>
        <source>quit_app_question</source>
        <translation>Quit %1 ?</translation>
    </message>
    <message>
        <source>drawer_menu_add_account</source>
        <translation>Add an account</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>no_voicemail_uri_error_message</source>
        <translation>The voicemail URI is not defined.</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>help_title</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>help_about_title</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_subtitle</source>
        <translation>What information does %1 collect and use</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_check_for_update_button_label</source>
        <translation>Check for update</translation>
    </message>
    <message>
        <source>help_about_contribute_translations_title</source>
        <translation>Contribute to the translation of %1</translation>
    </message>
    <message>
        <source>help_troubleshooting_title</source>
        <translation>Troubleshooting</translation>
    </message>
</context>
<context>
    <name>AccountListView</name>
    <message>
        <source>add_an_account</source>
        <translation>Add an account</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>welcome_page_title</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>welcome_page_subtitle</source>
        <translation>on %1</translation>
    </message>
    <message>
        <source>welcome_carousel_skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>welcome_page_1_message</source>
        <translation>A secured and open application &lt;br&gt;for your &lt;b&gt;calls&lt;/b&gt;, &lt;b&gt;messages&lt;/b&gt; and &lt;b&gt;meetings&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_2_title</source>
        <translation>Secured</translation>
    </message>
    <message>
        <source>welcome_page_2_message</source>
        <translation>Your communications are secure thanks to &lt;br&gt;&lt;b&gt;End-to-end encryption&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_3_title</source>
        <translation>Open Source</translation>
    </message>
    <message>
        <source>welcome_page_3_message</source>
        <translation>An &lt;b&gt;open&lt;/b&gt; application and a &lt;b&gt;free&lt;/b&gt; &lt;br&gt;service for everyone.</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <source>username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 mandatory</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Please enter a username</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Please enter a password</translation>
    </message>
    <message>
        <source>assistant_forgotten_password</source>
        <translation>Forgotten password ?</translation>
    </message>
</context>
<context>
    <name>SIPLoginPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>Third-party SIP account</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>No account yet ?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</source>
        <translation>Some features such as group chats, video conferencing, etc. require a %1 account.

These features will be hidden if you use a third-party SIP account.

To enable them in a commercial project, please contact us.</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_create_parlovox_account</source>
        <translation>Create a parlovox account</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_warning_ok</source>
        <translation>I understand</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 mandatory</translation>
    </message>
    <message>
        <source>sip_address_domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>login_advanced_parameters_label</source>
        <translation>Advanced parameters</translation>
    </message>
    <message>
        <source>login_id</source>
        <translation>Authentication ID (if different)</translation>
    </message>
    <message>
        <source>login_registrar_uri</source>
        <translation>Registrar URI</translation>
    </message>
    <message>
        <source>login_proxy_server_url</source>
        <translation>Outbound SIP Proxy URI</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>If this field is filled, the outbound proxy will be enabled automatically. Leave it empty to disable it.</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Please enter a username</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Please enter a password</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_domain</source>
        <translation>Please enter a domain</translation>
    </message>
    <message>
        <source>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</source>
        <translation>Some features such as group chats, video conferencing, etc. require a %1 account.

These features will be hidden if you use a third-party SIP account.

To enable them in a commercial project, please contact us.</translation>
    </message>
</context>
<context>
    <name>RegisterPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>assistant_already_have_an_account</source>
        <translation>Already have an account ?</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>assistant_account_register_with_phone_number</source>
        <translation>Register with a phone number</translation>
    </message>
    <message>
        <source>assistant_account_register_with_email</source>
        <translation>Register with email</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>assistant_account_register_password_confirmation</source>
        <translation>Password confirmation</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 mandatory</translation>
    </message>
    <message>
        <source>assistant_dialog_cgu_and_privacy_policy_message</source>
        <translation>I accept the %1 and the %2</translation>
    </message>
    <message>
        <source>assistant_dialog_general_terms_label</source>
        <translation>terms of use</translation>
    </message>
    <message>
        <source>assistant_dialog_privacy_policy_label</source>
        <translation>privacy policy</translation>
    </message>
    <message>
        <source>assistant_account_create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_username_error</source>
        <translation>Please enter a username</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_password_error</source>
        <translation>Please enter a password</translation>
    </message>
    <message>
        <source>assistant_account_create_confirm_password_error</source>
        <translation>Passwords do not match</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_number_error</source>
        <translation>Please enter a phone number</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_email_error</source>
        <translation>Please enter an email</translation>
    </message>
</context>
<context>
    <name>RegisterCheckingPage</name>
    <message>
        <source>email</source>
        <translation>email</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>phone number</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>confirm_register_title</source>
        <translation>Register | Confirm your %1</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_explanation</source>
        <translation>We have sent you a verification code to your %1 %2&lt;br&gt; Please enter it below</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_did_not_receive_code</source>
        <translation>Didn&apos;t receive the code?</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code</source>
        <translation>Resend code</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code_error</source>
        <translation>The code could not be sent again</translation>
    </message>
</context>
<context>
    <name>SecurityModePage</name>
    <message>
        <source>manage_account_choose_mode_title</source>
        <translation>Choose your mode</translation>
    </message>
    <message>
        <source>manage_account_choose_mode_message</source>
        <translation>You can change the mode later.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_title</source>
        <translation>End to end encryption</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_summary</source>
        <translation>This mode guarantees the confidentiality of all your communications. Our end-to-end encryption technology ensures maximum security for all your communications.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_title</source>
        <translation>Interoperable</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_summary</source>
        <translation>This mode allows you to benefit from all the features of Parlovox, while remaining interoperable with any other SIP service.</translation>
    </message>
    <message>
        <source>dialog_continue</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>PhoneNumberInput</name>
    <message>
        <source>prefix_phone_number_accessible_name</source>
        <translation>%1 prefix</translation>
    </message>
    <message>
        <source>number_phone_number_accessible_name</source>
        <translation>%1 number</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LoadingPopup</name>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>AuthenticationDialog</name>
    <message>
        <source>account_settings_dialog_invalid_password_title</source>
        <translation>Authentication required</translation>
    </message>
    <message>
        <source>account_settings_dialog_invalid_password_message</source>
        <translation>Login failed for account %1. You can enter your password again or check your account settings.</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Please enter a password</translation>
    </message>
</context>
<context>
    <name>ZrtpAuthenticationDialog</name>
    <message>
        <source>call_dialog_zrtp_validate_trust_title</source>
        <translation>Security check</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_warning_message</source>
        <translation>To ensure encryption, we need to re-authenticate your contact's device. Exchange your codes:</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_message</source>
        <translation>To ensure encryption, we need to authenticate your contact's device. Please exchange your codes:</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_local_code_label</source>
        <translation>Your code :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_remote_code_label</source>
        <translation>Corresponding code :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match_text</source>
        <translation>The provided code does not match.</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_security_alert_message</source>
        <translation>The confidentiality of your call may be compromised!</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match</source>
        <translation>No match</translation>
    </message>
    <message>
        <source>call_action_hang_up</source>
        <translation>Hang up</translation>
    </message>
</context>
<context>
    <name>NotificationReceivedCall</name>
    <message>
        <source>call_audio_incoming</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>dialog_accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>dialog_deny</source>
        <translation>Decline</translation>
    </message>
</context>
<context>
    <name>LoginLayout</name>
    <message>
        <source>help_about_title</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_link</source>
        <translation>Visit our privacy policy</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_about_licence_title</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>help_about_copyright_title</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>new_call_alert_accessible_name</source>
        <translation>New call from %1</translation>
    </message>
    <message>
        <source>new_message_alert_accessible_name</source>
        <translation>New message on chatroom %1</translation>
    </message>
    <message>
        <source>new_voice_message</source>
        <translation>Voice message received!</translation>
    </message>
    <message>
        <source>new_file_message</source>
        <translation>File received!</translation>
    </message>
    <message>
        <source>new_conference_invitation</source>
        <translation>Conference invitation received !</translation>
    </message>
    <message>
        <source>new_chat_room_message</source>
        <translation>New message received!</translation>
    </message>
    <message>
        <source>new_chat_room_messages</source>
        <translation>New messages received !</translation>
    </message>
</context>
<context>
    <name>SettingsMenuItem</name>
    <message>
        <source>setting_tab_accessible_name</source>
        <translation>%1 settings</translation>
    </message>
</context>
<context>
    <name>AccountSettingsPage</name>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Do not save</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>You have unsaved changes. If you leave this page, your changes will be lost. Do you want to save your changes before continuing?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Account settings</translation>
    </message>
    <message>
        <source>settings_general_title</source>
        <translation>General</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Do not save</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>You have unsaved changes. If you leave this page, your changes will be lost. Do you want to save your changes before continuing?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>settings_advanced_title</source>
        <translation>Advanced parameters</translation>
    </message>
    <message>
        <source>settings_call_forward</source>
        <translation>Call forward</translation>
    </message>
    <message>
        <source>settings_calls_title</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>settings_contacts_title</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>settings_conversations_title</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>settings_meetings_title</source>
        <translation>Meetings</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>AbstractSettingsLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>save_settings_accessible_name</source>
        <translation>Save %1 settings</translation>
    </message>
</context>
<context>
    <name>AccountDeviceRow</name>
    <message>
        <source>device_last_updated_time_no_info</source>
        <translation>No information</translation>
    </message>
    <message>
        <source>manage_account_device_last_connection</source>
        <translation>Last login:</translation>
    </message>
    <message>
        <source>manage_account_device_remove</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>AccountSettingsGeneralLayout</name>
    <message>
        <source>account_settings_sip_address_copied_error_message</source>
        <translation>Error copying your SIP address</translation>
    </message>
    <message>
        <source>account_settings_sip_address_copied_message</source>
        <translation>Your SIP address has been copied in the clipboard</translation>
    </message>
    <message>
        <source>account_settings_sip_address_label</source>
        <translation>%1 :</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>manage_account_add_picture</source>
        <translation>Add an image</translation>
    </message>
    <message>
        <source>manage_account_delete</source>
        <translation>Disconnect my account</translation>
    </message>
    <message>
        <source>manage_account_delete_message</source>
        <translation>Your account will be removed from this Quilbex7 client, but you will remain connected on your other clients</translation>
    </message>
    <message>
        <source>manage_account_details_subtitle</source>
        <translation>Edit your account information.</translation>
    </message>
    <message>
        <source>manage_account_details_title</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>manage_account_device_remove_confirm_dialog</source>
        <translation>Delete %1?</translation>
    </message>
    <message>
        <source>manage_account_devices_subtitle</source>
        <translation>The list of devices connected to your account. You can remove devices you no longer use.</translation>
    </message>
    <message>
        <source>manage_account_devices_title</source>
        <translation>Your devices</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_message</source>
        <translation>If you wish to permanently delete your account, go to: https://account.quilbex7.org</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_title</source>
        <translation>Log out of the account?</translation>
    </message>
    <message>
        <source>manage_account_edit_picture</source>
        <translation>Edit image</translation>
    </message>
    <message>
        <source>manage_account_international_prefix</source>
        <translation>International code*</translation>
    </message>
    <message>
        <source>manage_account_remove_picture</source>
        <translation>Delete image</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>SIP address</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>sip_address_display_name_explaination</source>
        <translation>The name displayed to your contacts during exchanges.</translation>
    </message>
</context>
<context>
    <name>AccountSettingsParametersLayout</name>
    <message>
        <source>account_settings_audio_video_conference_factory_uri_title</source>
        <translation>Video conference factory uri</translation>
    </message>
    <message>
        <source>account_settings_avpf_title</source>
        <translation>AVPF</translation>
    </message>
    <message>
        <source>account_settings_bundle_mode_title</source>
        <translation>Bundle mode</translation>
    </message>
    <message>
        <source>account_settings_conference_factory_uri_title</source>
        <translation>Conference factory URI</translation>
    </message>
    <message>
        <source>account_settings_enable_ice_title</source>
        <translation>Enable ICE</translation>
    </message>
    <message>
        <source>account_settings_expire_title</source>
        <translation>Expiration (in seconds)</translation>
    </message>
    <message>
        <source>account_settings_kest_server_url_title</source>
        <translation>Kest server URL</translation>
    </message>
    <message>
        <source>account_settings_mwi_uri_title</source>
        <translation>Voicemail server URI</translation>
    </message>
    <message>
        <source>account_settings_registrar_uri_title</source>
        <translation>Registrar URI</translation>
    </message>
    <message>
        <source>account_settings_sip_proxy_url_title</source>
        <translation>Outbound SIP Proxy URI</translation>
    </message>
    <message>
        <source>account_settings_stun_server_url_title</source>
        <translation>STUN server address</translation>
    </message>
    <message>
        <source>account_settings_voicemail_uri_title</source>
        <translation>Voicemail URI</translation>
    </message>
    <message>
        <source>contact_editor_saved_changes_toast</source>
        <translation>Changes saved</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>If this field is filled, the outbound proxy will be enabled automatically. Leave it empty to disable it.</translation>
    </message>
    <message>
        <source>mwi_server_address_tooltip</source>
        <translation>Address of the MWI server that sends SIP notifications to display new voicemail indicators</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Account settings</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>voicemail_address_tooltip</source>
        <translation>SIP address dialed when clicking the voicemail button</translation>
    </message>
</context>
<context>
    <name>AdvancedSettingsLayout</name>
    <message>
        <source>download_apply_remote_provisioning_accessible_name</source>
        <translation>Download and apply remote provisioning</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>settings_advanced_audio_codecs_title</source>
        <translation>Audio codecs</translation>
    </message>
    <message>
        <source>settings_advanced_auto_start_title</source>
        <translation>Auto start %1</translation>
    </message>
    <message>
        <source>settings_advanced_download_apply_remote_provisioning</source>
        <translation>Download and apply</translation>
    </message>
    <message>
        <source>settings_advanced_hide_fps_title</source>
        <translation>Hide FPS</translation>
    </message>
    <message>
        <source>settings_advanced_invalid_url_message</source>
        <translation>Invalid url format</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_mandatory_title</source>
        <translation>Mandatory media encryption</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_title</source>
        <translation>Media encryption</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>Remote provisioning URL</translation>
    </message>
    <message>
        <source>settings_advanced_video_codecs_title</source>
        <translation>Video codecs</translation>
    </message>
    <message>
        <source>settings_remote_provisioning_title</source>
        <translation>Remote provisioning</translation>
    </message>
    <message>
        <source>settings_security_title</source>
        <translation>Security / Encryption</translation>
    </message>
    <message>
        <source>settings_system_title</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>CallDevicesSettings</name>
    <message>
        <source>settings_call_devices_camera_title</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>settings_call_devices_microphone_title</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>settings_call_devices_microphone_volume_accessible_name</source>
        <translation>Microphone volume</translation>
    </message>
    <message>
        <source>settings_call_devices_ringer_title</source>
        <translation>Ringer device</translation>
    </message>
    <message>
        <source>settings_call_devices_speaker_title</source>
        <translation>Speakers</translation>
    </message>
    <message>
        <source>settings_call_devices_speaker_volume_accessible_name</source>
        <translation>Speaker volume</translation>
    </message>
</context>
<context>
    <name>CallForwardSettingsLayout</name>
    <message>
        <source>settings_call_forward_activate_subtitle</source>
        <translation>Forward calls to voicemail or a Number / SIP Address / number</translation>
    </message>
    <message>
        <source>settings_call_forward_activate_title</source>
        <translation>Forward calls</translation>
    </message>
    <message>
        <source>settings_call_forward_address_cannot_be_empty</source>
        <translation>A number or SIP address is mandatory</translation>
    </message>
    <message>
        <source>settings_call_forward_destination_choose</source>
        <translation>Forward calls to:</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_placeholder</source>
        <translation>John.doe</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_title</source>
        <translation>Number / SIP Address:</translation>
    </message>
    <message>
        <source>settings_call_forward_to_sipaddress</source>
        <translation>Number / SIP Address</translation>
    </message>
    <message>
        <source>settings_call_forward_to_voicemail</source>
        <translation>Voicemail</translation>
    </message>
</context>
<context>
    <name>CallSettingsLayout</name>
    <message>
        <source>choose_ringtone_file_accessible_name</source>
        <translation>Choose ringtone file</translation>
    </message>
    <message>
        <source>settings_call_devices_subtitle</source>
        <translation>You can change the audio output devices, microphone, and camera.</translation>
    </message>
    <message>
        <source>settings_call_devices_title</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_subtitle</source>
        <translation>Enable tones</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_title</source>
        <translation>Tones</translation>
    </message>
    <message>
        <source>settings_calls_auto_record_title</source>
        <translation>Enable automatic call recording</translation>
    </message>
    <message>
        <source>settings_calls_change_ringtone_title</source>
        <translation>Change ringtone</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title</source>
        <translation>Command Line to run upon incoming call</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title_place_holder</source>
        <translation>command "https://example.org/call?phone=$1&amp;displayName=$2"</translation>
    </message>
    <message>
        <source>settings_calls_current_ringtone_filename</source>
        <translation>Current ringtone :</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_subtitle</source>
        <translation>Prevents echo from being heard by your correspondent</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_title</source>
        <translation>Echo canceller</translation>
    </message>
    <message>
        <source>settings_calls_enable_video_title</source>
        <translation>Enable video</translation>
    </message>
    <message>
        <source>settings_calls_ringtone_mkv_filter</source>
        <translation>MKV files (*.mkv)</translation>
    </message>
    <message>
        <source>settings_calls_ringtone_wav_filter</source>
        <translation>WAV files (*.wav)</translation>
    </message>
</context>
<context>
    <name>ChatSettingsLayout</name>
    <message>
        <source>settings_chat_attached_files_auto_download_subtitle</source>
        <translation>Automatically download transferred or received files in conversations</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_auto_download_title</source>
        <translation>Automatic download</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_title</source>
        <translation>Attached files</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_subtitle</source>
        <translation>Display the content of the received message</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_title</source>
        <translation>Display content</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_browse_button</source>
        <translation>Browse folders</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_title</source>
        <translation>Files download folder</translation>
    </message>
    <message>
        <source>settings_chat_notifications_title</source>
        <translation>Notifications</translation>
    </message>
</context>
<context>
    <name>DebugSettingsLayout</name>
    <message>
        <source>debug_settings_trace</source>
        <translation>%1 traces</translation>
    </message>
    <message>
        <source>information_popup_email_sharing_failed</source>
        <translation>Email sharing failed. Please send the %1 link directly to %2.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>An error has occurred.</translation>
    </message>
    <message>
        <source>settings_debug_app_version_title</source>
        <translation>App version</translation>
    </message>
    <message>
        <source>settings_debug_clean_logs_message</source>
        <translation>Debug traces will be deleted. Do you wish to continue?</translation>
    </message>
    <message>
        <source>settings_debug_clipboard</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>settings_debug_delete_logs_title</source>
        <translation>Delete debug traces</translation>
    </message>
    <message>
        <source>settings_debug_email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>settings_debug_enable_full_logs_title</source>
        <translation>Enable full logs</translation>
    </message>
    <message>
        <source>settings_debug_enable_logs_title</source>
        <translation>Enable debug traces</translation>
    </message>
    <message>
        <source>settings_debug_qt_version_title</source>
        <translation>Qt Version</translation>
    </message>
    <message>
        <source>settings_debug_sdk_version_title</source>
        <translation>SDK version</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_error</source>
        <translation>Uploading traces failed. You can share trace files directly from the following directory: %1</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_loading_message</source>
        <translation>Uploading traces…</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_no_server</source>
        <translation>No server is configured to receive the traces.</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_message</source>
        <translation>Debug traces have been uploaded. How would you like to share the link?</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_title</source>
        <translation>Share debug traces</translation>
    </message>
</context>
<context>
    <name>MeetingsSettingsLayout</name>
    <message>
        <source>settings_meetings_default_layout_subtitle</source>
        <translation>How participants are displayed in meetings</translation>
    </message>
    <message>
        <source>settings_meetings_default_layout_title</source>
        <translation>Default display mode</translation>
    </message>
    <message>
        <source>settings_meetings_display_title</source>
        <translation>Display</translation>
    </message>
</context>
<context>
    <name>MeetingListView</name>
    <message>
        <source>meeting_info_cancelled</source>
        <translation>Meeting canceled</translation>
    </message>
    <message>
        <source>meetings_list_no_meeting_for_today</source>
        <translation>No meeting for today</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Delete meeting</translation>
    </message>
</context>
<context>
    <name>MeetingForm</name>
    <message>
        <source>meeting_schedule_meeting_label</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>meeting_schedule_broadcast_label</source>
        <translation>Webinar</translation>
    </message>
    <message>
        <source>meeting_schedule_subject_hint</source>
        <translation>Add a title</translation>
    </message>
    <message>
        <source>meeting_schedule_description_hint</source>
        <translation>Add a description</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Add participants</translation>
    </message>
    <message>
        <source>meeting_schedule_send_invitations_title</source>
        <translation>Send an invitation to participants</translation>
    </message>
</context>
<context>
    <name>MeetingPage</name>
    <message>
        <source>meetings_add</source>
        <translation>Create meeting</translation>
    </message>
    <message>
        <source>meetings_list_empty</source>
        <translation>No meeting</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_dialog_message</source>
        <translation>Would you like to cancel and delete this meeting?</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_dialog_message</source>
        <translation>Would you like to delete this meeting?</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_and_delete_action</source>
        <translation>Cancel and delete</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_only_action</source>
        <translation>Delete only</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_action</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>back_action</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>meetings_list_title</source>
        <translation>Meetings</translation>
    </message>
    <message>
        <source>meetings_search_hint</source>
        <translation>Find meeting</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>No result…</translation>
    </message>
    <message>
        <source>meetings_empty_list</source>
        <translation>No meeting</translation>
    </message>
    <message>
        <source>meeting_schedule_title</source>
        <translation>New meeting</translation>
    </message>
    <message>
        <source>meeting_info_created_toast</source>
        <translation>Meeting successfully created</translation>
    </message>
    <message>
        <source>meeting_schedule_creation_in_progress</source>
        <translation>Creation in progress…</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>meeting_failed_to_schedule_toast</source>
        <translation>Failed to create meeting!</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>meeting_schedule_mandatory_field_not_filled_toast</source>
        <translation>Please fill the title and select at least one participant</translation>
    </message>
    <message>
        <source>meeting_schedule_duration_error_toast</source>
        <translation>The end of the conference must be more recent than its beginning</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Add participants</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_apply</source>
        <translation>Apply</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 selected participant</numerusform>
            <numerusform>%1 selected participants</numerusform>
        </translation>
    </message>
    <message>
        <source>saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>meeting_info_updated_toast</source>
        <translation>Meeting updated</translation>
    </message>
    <message>
        <source>meeting_schedule_edit_in_progress</source>
        <translation>Meeting update in progress…</translation>
    </message>
    <message>
        <source>meeting_failed_to_edit_toast</source>
        <translation>Failed to update meeting !</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Delete meeting</translation>
    </message>
    <message>
        <source>meeting_address_copied_to_clipboard_toast</source>
        <translation>Meeting URI copied</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>meeting_schedule_timezone_title</source>
        <translation>Timezone</translation>
    </message>
    <message>
        <source>meeting_info_organizer_label</source>
        <translation>Organizer</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Join meeting</translation>
    </message>
</context>
<context>
    <name>ChatMessageInvitationBubble</name>
    <message>
        <source>ics_bubble_meeting_modified</source>
        <translation>Meeting has been updated</translation>
    </message>
    <message>
        <source>ics_bubble_meeting_cancelled</source>
        <translation>Meeting has been cancelled</translation>
    </message>
    <message>
        <source>ics_bubble_ignored_not_organizer</source>
        <translation>Ignored: this invitation does not come from the meeting&apos;s organizer</translation>
    </message>
    <message>
        <source>ics_bubble_ignored_unreadable</source>
        <translation>Ignored: this invitation cannot be read</translation>
    </message>
    <message>
        <source>ics_bubble_time_range</source>
        <translation>from %1 to %2 (UTC%3)</translation>
    </message>
    <message>
        <source>ics_bubble_description_title</source>
        <translation>Description</translation>
    </message>
    <message numerus="yes">
        <source>ics_bubble_participants</source>
        <translation>
            <numerusform>%1 participant</numerusform>
            <numerusform>%1 participants</numerusform>
        </translation>
    </message>
    <message>
        <source>ics_bubble_join</source>
        <translation>Join</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsLayout</name>
    <message>
        <source>settings_network_allow_ipv6</source>
        <translation>Enable IPv6</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Network</translation>
    </message>
</context>
<context>
    <name>SecuritySettingsLayout</name>
    <message>
        <source>settings_security_enable_vfs_subtitle</source>
        <translation>Warning: once enabled it can't be disabled!</translation>
    </message>
    <message>
        <source>settings_security_enable_vfs_title</source>
        <translation>Encrypt all files</translation>
    </message>
</context>
<context>
    <name>CarddavSettingsLayout</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_synchronization_success_title</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_invalid_error</source>
        <translation>Check that all information has been entered.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_message</source>
        <translation>Synchronization error : %1</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_realm_title</source>
        <translation>Authentication realm</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_server_url_title</source>
        <translation>Server URL</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Add a CardDAV address book to sync your Parlovox contacts with a third-party address book.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_synchronization_success_message</source>
        <translation>The CardDAV address book is synchronized.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>CardDAV address book</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_use_as_default_title</source>
        <translation>Store newly created contacts here</translation>
    </message>
    <message>
        <source>settings_contacts_delete_carddav_server_title</source>
        <translation>Delete CardDAV address book?</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Username</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsLayout</name>
    <message>
        <source>edit_cardav_server_accessible_name</source>
        <translation>Edit the CardDAV address book %1</translation>
    </message>
    <message>
        <source>edit_ldap_server_accessible_name</source>
        <translation>Edit the LDAP server %1</translation>
    </message>
    <message>
        <source>settings_contacts_add_carddav_server_title</source>
        <translation>Add a CardDAV address book</translation>
    </message>
    <message>
        <source>settings_contacts_add_ldap_server_title</source>
        <translation>Add a LDAP server</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Add a CardDAV address book to sync your Parlovox contacts with a third-party address book.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>CardDAV address book</translation>
    </message>
    <message>
        <source>settings_contacts_edit_carddav_server_title</source>
        <translation>Edit a CardDAV address book</translation>
    </message>
    <message>
        <source>settings_contacts_edit_ldap_server_title</source>
        <translation>Edit a LDAP server</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Add your LDAP servers to be able to search in the magic search bar.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>LDAP servers</translation>
    </message>
    <message>
        <source>use_cardav_server_accessible_name</source>
        <translation>Use the CardDAV address book %1</translation>
    </message>
    <message>
        <source>use_ldap_server_accessible_name</source>
        <translation>Use the LDAP server %1</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsProviderLayout</name>
    <message>
        <source>add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Changes have been saved</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Success</translation>
    </message>
</context>
<context>
    <name>LdapSettingsLayout</name>
    <message>
        <source>delete_ldap_server_accessible_name</source>
        <translation>Delete LDAP server</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_bind_dn_title</source>
        <translation>Bind DN</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_debug_title</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_delete_confirmation_message</source>
        <translation>Delete LDAP server ?</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_error_toast</source>
        <translation>An error occurred, the LDAP configuration was not saved!</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_max_results_title</source>
        <translation>Max results</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_min_characters_title</source>
        <translation>Minimum number of characters for the query</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_name_attributes_title</source>
        <translation>Name attributes</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_password_title</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_delay_title</source>
        <translation>Delay between two queries (in milliseconds)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_timeout_title</source>
        <translation>Timeout (in seconds)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_base_title</source>
        <translation>Research base (can not be empty)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_filter_title</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_server_url_title</source>
        <translation>Server URL (can not be empty)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_attributes_title</source>
        <translation>SIP attributes</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_domain_title</source>
        <translation>SIP domain</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Add your LDAP servers to be able to search in the magic search bar.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_success_toast</source>
        <translation>LDAP server has been saved</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>LDAP servers</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_use_tls_title</source>
        <translation>Use TLS</translation>
    </message>
</context>
<context>
    <name>CallHistoryLayout</name>
    <message>
        <source>contact_call_action</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Video call</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Join meeting</translation>
    </message>
</context>
<context>
    <name>CallLayout</name>
    <message>
        <source>call_ended_by_remote</source>
        <translation>Your caller has ended the call</translation>
    </message>
    <message>
        <source>call_ended_by_user</source>
        <translation>You have ended the call</translation>
    </message>
    <message>
        <source>meeting_event_conference_destroyed</source>
        <translation>You have left the meeting</translation>
    </message>
    <message>
        <source>conference_call_empty</source>
        <translation>Waiting for other participants…</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Share link</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>The meeting link has been copied to the clipboard</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>CallListView</name>
    <message>
        <source>call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>end_call_name_accessible_name</source>
        <translation>End %1 call</translation>
    </message>
    <message>
        <source>meeting</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>ongoing_call_or_meeting</source>
        <translation>Ongoing %1</translation>
    </message>
    <message>
        <source>pause_call_name_accessible_name</source>
        <translation>Pause %1 call</translation>
    </message>
    <message>
        <source>paused_call_or_meeting</source>
        <translation>%1 paused</translation>
    </message>
    <message>
        <source>resume_call_name_accessible_name</source>
        <translation>Resume %1 call</translation>
    </message>
    <message>
        <source>transfer_call_name_accessible_name</source>
        <translation>Transfer call %1</translation>
    </message>
</context>
<context>
    <name>CallStatistics</name>
    <message>
        <source>call_stats_audio_title</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>call_stats_video_title</source>
        <translation>Video</translation>
    </message>
</context>
<context>
    <name>CallsWindow</name>
    <message>
        <source>call_action_change_conference_layout</source>
        <translation>Change layout</translation>
    </message>
    <message>
        <source>call_action_change_layout</source>
        <translation>Change layout</translation>
    </message>
    <message>
        <source>call_action_end_call</source>
        <translation>End call</translation>
    </message>
    <message>
        <source>call_action_full_screen</source>
        <translation>Full screen mode</translation>
    </message>
    <message>
        <source>call_action_go_to_calls_list</source>
        <translation>Call list</translation>
    </message>
    <message>
        <source>call_action_go_to_settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>call_action_pause_call</source>
        <translation>Pause call</translation>
    </message>
    <message>
        <source>call_action_record</source>
        <translation>Record call</translation>
    </message>
    <message>
        <source>call_action_resume_call</source>
        <translation>Resume call</translation>
    </message>
    <message>
        <source>call_action_show_dialer</source>
        <translation>Dialer</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>New call</translation>
    </message>
    <message>
        <source>call_action_start_new_call_hint</source>
        <translation>Start new call</translation>
    </message>
    <message>
        <source>call_action_stop_recording</source>
        <translation>End recording</translation>
    </message>
    <message>
        <source>call_action_transfer_call</source>
        <translation>Transfer call</translation>
    </message>
    <message>
        <source>call_activate_microphone</source>
        <translation>Activate microphone</translation>
    </message>
    <message>
        <source>call_activate_speaker_hint</source>
        <translation>Activate speaker</translation>
    </message>
    <message>
        <source>call_activate_video_hint</source>
        <translation>Enable video</translation>
    </message>
    <message>
        <source>call_can_be_trusted_toast</source>
        <translation>Device trusted</translation>
    </message>
    <message>
        <source>call_close_window_dialog_message</source>
        <translation>The window is about to be closed. This will end all current calls.</translation>
    </message>
    <message>
        <source>call_close_window_dialog_title</source>
        <translation>End all current calls ?</translation>
    </message>
    <message>
        <source>call_deactivate_microphone</source>
        <translation>Mute microphone</translation>
    </message>
    <message>
        <source>call_deactivate_speaker_hint</source>
        <translation>Mute speaker</translation>
    </message>
    <message>
        <source>call_deactivate_video_hint</source>
        <translation>Turn off video</translation>
    </message>
    <message>
        <source>call_dir</source>
        <translation>%1 call</translation>
    </message>
    <message>
        <source>call_display_call_list_hint</source>
        <translation>View call list</translation>
    </message>
    <message>
        <source>call_encryption_title</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>call_ended</source>
        <translation>Call ended</translation>
    </message>
    <message>
        <source>call_more_options_hint</source>
        <translation>More options…</translation>
    </message>
    <message>
        <source>call_not_encrypted</source>
        <translation>Unencrypted call</translation>
    </message>
    <message>
        <source>call_open_chat_hint</source>
        <translation>Open conversation…</translation>
    </message>
    <message>
        <source>call_paused</source>
        <translation>Call paused</translation>
    </message>
    <message>
        <source>call_paused_by_remote</source>
        <translation>Call paused by remote</translation>
    </message>
    <message>
        <source>call_remote_recording</source>
        <translation>%1 records the call</translation>
    </message>
    <message>
        <source>call_srtp_point_to_point_encrypted</source>
        <translation>Point-to-point encrypted call</translation>
    </message>
    <message>
        <source>call_stats_title</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>call_stop_recording</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_message</source>
        <translation>You are going to transfer %1 to %2.</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_tittle</source>
        <translation>Confirm transfer</translation>
    </message>
    <message>
        <source>call_transfer_current_call_title</source>
        <translation>Transfer %1 to…</translation>
    </message>
    <message>
        <source>call_transfer_failed_toast</source>
        <translation>Transfer failed</translation>
    </message>
    <message>
        <source>call_transfer_in_progress_toast</source>
        <translation>Transfer in progress, please wait</translation>
    </message>
    <message>
        <source>call_user_is_recording</source>
        <translation>You are recording the call</translation>
    </message>
    <message>
        <source>call_waiting_for_encryption_info</source>
        <translation>Waiting for encryption</translation>
    </message>
    <message>
        <source>call_zrtp_end_to_end_encrypted</source>
        <translation>End-to-end encrypted call</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_required</source>
        <translation>Validation required</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>conference_action_screen_sharing</source>
        <translation>Share your screen</translation>
    </message>
    <message>
        <source>conference_error_empty_uri</source>
        <translation>Meeting could start due to URI error.</translation>
    </message>
    <message>
        <source>conference_paused</source>
        <translation>Meeting paused</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>open_statistic_panel_accessible_name</source>
        <translation>Open statistic panel</translation>
    </message>
    <message>
        <source>stop_recording_accessible_name</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>call_action_merge_calls</source>
        <translation>Merge all calls</translation>
    </message>
    <message>
        <source>conference_participants_list_title</source>
        <translation>Participants (%1)</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Add participants</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Share meeting link</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Meeting link has been copied to the clipboard</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 selected participant</numerusform>
            <numerusform>%1 selected participants</numerusform>
        </translation>
    </message>
    <message>
        <source>conference_user_is_sharing_screen</source>
        <translation>You are sharing your screen</translation>
    </message>
    <message>
        <source>conference_user_is_recording</source>
        <translation>You are recording the meeting</translation>
    </message>
    <message>
        <source>conference_remote_is_recording</source>
        <translation>Someone is recording the meeting</translation>
    </message>
    <message>
        <source>call_stop_screen_sharing</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>stop_screen_sharing_accessible_name</source>
        <translation>Stop screen sharing</translation>
    </message>
    <message>
        <source>call_share_screen_hint</source>
        <translation>Share screen…</translation>
    </message>
    <message>
        <source>call_manage_participants_hint</source>
        <translation>Manage participants</translation>
    </message>
    <message>
        <source>call_rise_hand_hint</source>
        <translation>Rise hand</translation>
    </message>
    <message>
        <source>call_send_reaction_hint</source>
        <translation>Send reaction</translation>
    </message>
</context>
<context>
    <name>EncryptionSettings</name>
    <message>
        <source>call_stats_media_encryption</source>
        <translation>Media encryption : %1</translation>
    </message>
    <message>
        <source>call_stats_media_encryption_title</source>
        <translation>Encryption :</translation>
    </message>
    <message>
        <source>call_stats_zrtp_auth_tag_algo</source>
        <translation>Authentication algorithm : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_cipher_algo</source>
        <translation>Encryption algorithm : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_hash_algo</source>
        <translation>Hash algorithm : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_key_agreement_algo</source>
        <translation>Key agreement algorithm: %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_sas_algo</source>
        <translation>SAS algorithm : %1</translation>
    </message>
    <message>
        <source>call_zrtp_validation_button_label</source>
        <translation>Encryption validation</translation>
    </message>
</context>
<context>
    <name>ScreencastSettings</name>
    <message>
        <source>screencast_settings_all_screen_label</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>screencast_settings_choose_window_text</source>
        <translation>Please choose the screen or window you would like to share with other participants.</translation>
    </message>
    <message>
        <source>screencast_settings_one_window_label</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>screencast_settings_screen</source>
        <translation>Screen %1</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>Sticker</name>
    <message>
        <source>conference_participant_joining_text</source>
        <translation>joining…</translation>
    </message>
    <message>
        <source>conference_participant_paused_text</source>
        <translation>Paused</translation>
    </message>
</context>
<context>
    <name>WaitingRoom</name>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>meeting_waiting_room_join</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_subtitle</source>
        <translation>You will be joining the meeting in a few moments...</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_title</source>
        <translation>Connection to meeting</translation>
    </message>
    <message>
        <source>meeting_waiting_room_title</source>
        <translation>Join :</translation>
    </message>
</context>
<context>
    <name>CallPage</name>
    <message>
        <source>history_call_start_title</source>
        <translation>New call</translation>
    </message>
    <message>
        <source>call_history_empty_title</source>
        <translation>Empty call history</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_title</source>
        <translation>Delete call history ?</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_message</source>
        <translation>Call history will be permanently deleted.</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_title</source>
        <translation>Delete call history ?</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_message</source>
        <translation>Call history with this user will be permanently deleted.</translation>
    </message>
    <message>
        <source>call_history_call_list_title</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>call_history_list_options_accessible_name</source>
        <translation>Call history options</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Delete history</translation>
    </message>
    <message>
        <source>create_new_call_accessible_name</source>
        <translation>Create new call</translation>
    </message>
    <message>
        <source>call_search_in_history</source>
        <translation>Find call</translation>
    </message>
    <message>
        <source>call_forward_to_address_info</source>
        <translation>Forward calls to: </translation>
    </message>
    <message>
        <source>call_forward_to_address_info_voicemail</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>No result found…</translation>
    </message>
    <message>
        <source>history_list_empty_history</source>
        <translation>No call in history</translation>
    </message>
    <message>
        <source>return_to_call_history_accessible_name</source>
        <translation>Return to call history</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>New call</translation>
    </message>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Group call</translation>
    </message>
    <message>
        <source>call_action_start_group_call</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>group_call_error_must_have_name</source>
        <translation>A name must be provided for the call</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>You are not connected</translation>
    </message>
</context>
<context>
    <name>CallDetailPane</name>
    <message>
        <source>call_history_options_accessible_name</source>
        <translation>Call history options</translation>
    </message>
    <message>
        <source>menu_see_existing_contact</source>
        <translation>Show contact</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Add to contacts</translation>
    </message>
    <message>
        <source>menu_copy_sip_address</source>
        <translation>Copy SIP address</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Delete history</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_toast</source>
        <translation>SIP address copied</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_message</source>
        <translation>The address has been copied to the clipboard</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>sip_address_copy_to_clipboard_error</source>
        <translation>Error copying address</translation>
    </message>
</context>
<context>
    <name>CallDetailRow</name>
    <message>
        <source>notification_missed_call_title</source>
        <translation>Missed call</translation>
    </message>
    <message>
        <source>call_outgoing</source>
        <translation>Outgoing call</translation>
    </message>
    <message>
        <source>call_audio_incoming</source>
        <translation>Incoming call</translation>
    </message>
</context>
<context>
    <name>CallHistoryListView</name>
    <message>
        <source>call_name_accessible_button</source>
        <translation>Call %1</translation>
    </message>
</context>
<context>
    <name>ChatListView</name>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 is writing…</translation>
    </message>
    <message>
        <source>chat_message_draft_sending_text</source>
        <translation>Draft : %1</translation>
    </message>
    <message>
        <source>chat_room_mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>chat_room_unmute</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>chat_room_mark_as_read</source>
        <translation>Mark as read</translation>
    </message>
    <message>
        <source>chat_room_leave</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>chat_room_delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_title</source>
        <translation>Leave the conversation ?</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_message</source>
        <translation>You will not be able to send or receive messages in this conversation anymore. Do You want to continue ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_title</source>
        <translation>Delete the conversation ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_message</source>
        <translation>This conversation and all its messages will be deleted. Do You want to continue ?</translation>
    </message>
</context>
<context>
    <name>NewCallForm</name>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Group call</translation>
    </message>
    <message>
        <source>call_transfer_active_calls_label</source>
        <translation>Ongoing call</translation>
    </message>
</context>
<context>
    <name>CallSettingsPanel</name>
    <message>
        <source>close_name_panel_accessible_button</source>
        <translation>Close %1 panel</translation>
    </message>
</context>
<context>
    <name>ChangeLayoutForm</name>
    <message>
        <source>conference_layout_grid</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Active speaker</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio only</translation>
    </message>
</context>
<context>
    <name>MultimediaSettings</name>
    <message>
        <source>multimedia_settings_ringer_title</source>
        <translation>Ringtone - Incoming calls</translation>
    </message>
    <message>
        <source>multimedia_settings_speaker_title</source>
        <translation>Speakers</translation>
    </message>
    <message>
        <source>multimedia_settings_microphone_title</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>multimedia_settings_camera_title</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>choose_something_accessible_name</source>
        <translation>Choose %1</translation>
    </message>
    <message>
        <source>device_volume_accessible_name</source>
        <translation>%1 volume</translation>
    </message>
</context>
<context>
    <name>AddParticipantsForm</name>
    <message>
        <source>search_bar_search_contacts_placeholder</source>
        <translation>Find contacts</translation>
    </message>
    <message numerus="yes">
        <source>add_participant_selected_count</source>
        <comment>0</comment>
        <translation>
            <numerusform>%1 selected participant</numerusform>
            <numerusform>%1 selected participants</numerusform>
        </translation>
    </message>
    <message>
        <source>remove_participant_accessible_name</source>
        <translation>Remove participant %1</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>No result found…</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>No contact for the moment</translation>
    </message>
</context>
<context>
    <name>FriendCore</name>
    <message>
        <source>sip_address</source>
        <translation>SIP address</translation>
    </message>
    <message>
        <source>device_id</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_invalid_address_message</source>
        <translation>Invalid address</translation>
    </message>
    <message>
        <source>information_popup_contact_not_saved_message</source>
        <translation>The contact could not be saved</translation>
    </message>
</context>
<context>
    <name>MagicSearchList</name>
    <message>
        <source>device_id</source>
        <translation>Phone</translation>
    </message>
</context>
<context>
    <name>Contact</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_voicemail_address_undefined_message</source>
        <translation>The voicemail URI is not defined.</translation>
    </message>
    <message>
        <source>account_settings_name_accessible_name</source>
        <translation>Account settings of %1</translation>
    </message>
</context>
<context>
    <name>Presence</name>
    <message>
        <source>contact_presence_reset_status</source>
        <translation>Reset status</translation>
    </message>
    <message>
        <source>contact_presence_custom_status</source>
        <translation>Custom status</translation>
    </message>
    <message>
        <source>contact_presence_button_set_custom_status</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>contact_presence_button_edit_custom_status</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>contact_presence_button_delete_custom_status</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>PresenceSetCustomStatus</name>
    <message>
        <source>contact_presence_button_set_custom_status_title</source>
        <translation>Set a custom status message</translation>
    </message>
    <message>
        <source>contact_presence_button_save_custom_status</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>ChatAudioContent</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_voice_message_error_message</source>
        <translation>Failed to create voice message : error in recorder</translation>
    </message>
</context>
<context>
    <name>ChatMessage</name>
    <message>
        <source>chat_message_forwarded</source>
        <translation>Forwarded</translation>
    </message>
    <message>
        <source>chat_message_remote_replied_to</source>
        <translation>%1 replied to %2</translation>
    </message>
    <message>
        <source>chat_message_remote_replied</source>
        <translation>%1 replied to</translation>
    </message>
    <message>
        <source>chat_message_user_replied_to</source>
        <translation>You replied to %1</translation>
    </message>
    <message>
        <source>chat_message_user_replied</source>
        <translation>You replied</translation>
    </message>
    <message>
        <source>chat_message_send_again</source>
        <translation>Re-send</translation>
    </message>
    <message>
        <source>chat_message_reception_info</source>
        <translation>Reception info</translation>
    </message>
    <message>
        <source>chat_message_reply</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>chat_message_copy_selection</source>
        <translation>Copy selection</translation>
    </message>
    <message>
        <source>chat_message_copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>chat_message_forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>chat_message_delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_title</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_toast</source>
        <translation>in clipboard</translation>
    </message>
</context>
<context>
    <name>ContactListItem</name>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Add to favorites</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Remove from favorites</translation>
    </message>
    <message>
        <source>Partager</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_error</source>
        <translation>VCard creation failed</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_title</source>
        <translation>VCard created</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_success</source>
        <translation>VCard has been saved in %1</translation>
    </message>
    <message>
        <source>contact_sharing_email_title</source>
        <translation>Share contact</translation>
    </message>
</context>
<context>
    <name>DetailLayout</name>
    <message>
        <source>more_info_accessible_name</source>
        <translation>More info %1</translation>
    </message>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Shrink %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Expand %1</translation>
    </message>
</context>
<context>
    <name>ContactListView</name>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Shrink %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Expand %1</translation>
    </message>
</context>
<context>
    <name>AllContactListView</name>
    <message>
        <source>car_favorites_contacts_title</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>generic_address_picker_contacts_list_title</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>generic_address_picker_suggestions_list_title</source>
        <translation>Suggestions</translation>
    </message>
</context>
<context>
    <name>ContactPage</name>
    <message>
        <source>contacts_add</source>
        <translation>Add a contact</translation>
    </message>
    <message>
        <source>contacts_list_empty</source>
        <translation>No contact at the moment</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>No contact at the moment</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>No result…</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>create_contact_accessible_name</source>
        <translation>Create new contact</translation>
    </message>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Find contact</translation>
    </message>
    <message>
        <source>contact_new_title</source>
        <translation>New contact</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>contact_edit_title</source>
        <translation>Edit contact</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>contact_dialog_delete_title</source>
        <translation>Delete %1?</translation>
    </message>
    <message>
        <source>contact_dialog_delete_message</source>
        <translation>This contact will be permanently deleted.</translation>
    </message>
    <message>
        <source>contact_deleted_toast</source>
        <translation>Contact deleted</translation>
    </message>
    <message>
        <source>contact_deleted_message</source>
        <translation>%1 has been deleted</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_title</source>
        <translation>Increase trust level</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_message</source>
        <translation>To raise the trust level you must call the contact's different devices and validate a code. You are about to call “%1”. Do you want to continue?</translation>
    </message>
    <message>
        <source>popup_do_not_show_again</source>
        <translation>Do not show again</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>dialog_call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_title</source>
        <translation>Trust level</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_message</source>
        <translation>Verify your contact's devices to be sure that your communications are secure and uncompromised. Once all devices are verified, the maximum trust level is reached.</translation>
    </message>
    <message>
        <source>dialog_ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>contact_call_action</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Video call</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>contact_details_numbers_and_addresses_title</source>
        <translation>Contact details</translation>
    </message>
    <message>
        <source>call_adress_accessible_name</source>
        <translation>Call address %1</translation>
    </message>
    <message>
        <source>contact_details_company_name</source>
        <translation>Company :</translation>
    </message>
    <message>
        <source>contact_details_job_title</source>
        <translation>Job :</translation>
    </message>
    <message>
        <source>contact_details_trust_title</source>
        <translation>Trust</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_title</source>
        <translation>Trust Level - Verified Devices</translation>
    </message>
    <message>
        <source>contact_details_no_device_found</source>
        <translation>No device</translation>
    </message>
    <message>
        <source>contact_device_without_name</source>
        <translation>Unknown device</translation>
    </message>
    <message>
        <source>contact_make_call_check_device_trust</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>verify_device_accessible_name</source>
        <translation>Verify %1 device</translation>
    </message>
    <message>
        <source>contact_details_actions_title</source>
        <translation>Other actions</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Remove from favorites</translation>
    </message>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Add to favorites</translation>
    </message>
    <message>
        <source>contact_details_share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Delete contact</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>contact_details_share_error_mesage</source>
        <translation>VCard creation failed</translation>
    </message>
    <message>
        <source>contact_details_share_success_title</source>
        <translation>VCard created</translation>
    </message>
    <message>
        <source>contact_details_share_success_mesage</source>
        <translation>VCard has been saved in %1</translation>
    </message>
    <message>
        <source>contact_details_share_email_title</source>
        <translation>Share contact</translation>
    </message>
    <message>
        <source>contact_not_deleted_message</source>
        <translation>%1 could not be deleted</translation>
    </message>
    <message>
        <source>contact_not_deleted_reason_message</source>
        <translation>%1 could not be deleted: %2</translation>
    </message>
    <message>
        <source>contact_deletion_waiting_message</source>
        <translation>%1 will be deleted once the address book server takes it: %2</translation>
    </message>
</context>
<context>
    <name>ContactEdition</name>
    <message>
        <source>contact_editor_title</source>
        <translation>Edit contact</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Close %1</translation>
    </message>
    <message>
        <source>contact_editor_dialog_cancel_change_message</source>
        <translation>Changes will be discarded. Do you wish to continue?</translation>
    </message>
    <message>
        <source>contact_editor_add_image_label</source>
        <translation>Add an image</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>edit_contact_image_accessible_name</source>
        <translation>Edit contact image</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>delete_contact_image_accessible_name</source>
        <translation>Delete contact image</translation>
    </message>
    <message>
        <source>contact_editor_first_name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>contact_editor_last_name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>contact_editor_company</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>contact_editor_job_title</source>
        <translation>Job</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>SIP address</translation>
    </message>
    <message>
        <source>sip_address_number_accessible_name</source>
        <translation>SIP address number %1</translation>
    </message>
    <message>
        <source>remove_sip_address_accessible_name</source>
        <translation>Remove SIP address %1</translation>
    </message>
    <message>
        <source>new_sip_address_accessible_name</source>
        <translation>New SIP address</translation>
    </message>
    <message>
        <source>phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>phone_number_number_accessible_name</source>
        <translation>Phone number number %1</translation>
    </message>
    <message>
        <source>remove_phone_number_accessible_name</source>
        <translation>Remove phone number %1</translation>
    </message>
    <message>
        <source>new_phone_number_accessible_name</source>
        <translation>New phone number</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_first_name_or_company_not_filled</source>
        <translation>Please enter a first name or a company name</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_address_or_number_not_filled</source>
        <translation>Please enter a SIP address or phone number</translation>
    </message>
</context>
<context>
    <name>PresenceNoteLayout</name>
    <message>
        <source>contact_presence_note_title</source>
        <translation>Custom message</translation>
    </message>
</context>
<context>
    <name>ParticipantListView</name>
    <message>
        <source>meeting_participant_is_admin_label</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>meeting_add_participants_title</source>
        <translation>Add participants</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentCore</name>
    <message>
        <source>info_popup_error_titile</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>download_file_default_error</source>
        <translation>Error downloading file %1</translation>
    </message>
    <message>
        <source>popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>popup_open_file_error_does_not_exist_message</source>
        <translation>Could not open file : unknown path %1</translation>
    </message>
</context>
<context>
    <name>ConferenceInfoCore</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>information_popup_disconnected_account_message</source>
        <translation>Your account is disconnected</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentList</name>
    <message>
        <source>popup_error_title</source>
        <translation>Error adding file</translation>
    </message>
    <message>
        <source>popup_error_path_does_not_exist_message</source>
        <translation>File was not found: %1</translation>
    </message>
    <message>
        <source>popup_error_nb_files_not_found_message</source>
        <translation>%1 files were not found</translation>
    </message>
    <message>
        <source>popup_error_not_a_file_message</source>
        <translation>`%1` is not a file that can be sent.</translation>
    </message>
    <message>
        <source>popup_error_nb_not_files_message</source>
        <translation>%1 items are not files that can be sent.</translation>
    </message>
    <message numerus="yes">
        <source>popup_error_max_files_count_message</source>
        <translation>
            <numerusform>You can send 12 files maximum at a time. %n file was ignored</numerusform>
            <numerusform>You can send 12 files maximum at a time. %n files were ignored</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>popup_error_file_too_big_message</source>
        <translation>
            <numerusform>%n files were ignored cause they exceed the maximum size. (Size limit=%2)</numerusform>
            <numerusform>%n files were ignored cause they exceed the maximum size. (Size limit=%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>popup_error_unsupported_file_message</source>
        <translation>Unable to get supported mime type for: `%1`.</translation>
    </message>
    <message>
        <source>popup_error_unsupported_files_message</source>
        <translation>Unable to get supported mime type for %1 files.</translation>
    </message>
</context>
<context>
    <name>ConversationInfos</name>
    <message>
        <source>group_infos_participants</source>
        <translation>Participants (%1)</translation>
    </message>
    <message>
        <source>one_one_infos_call</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>one_one_infos_unmute</source>
        <translation>Unmute</translation>
    </message>
    <message>
        <source>one_one_infos_mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>group_infos_meeting</source>
        <translation>Schedule a meeting</translation>
    </message>
    <message>
        <source>one_one_infos_open_contact</source>
        <translation>Show contact</translation>
    </message>
    <message>
        <source>one_one_infos_create_contact</source>
        <translation>Create contact</translation>
    </message>
    <message>
        <source>group_infos_media_docs</source>
        <translation>Medias &amp; documents</translation>
    </message>
    <message>
        <source>group_infos_shared_medias</source>
        <translation>Shared medias</translation>
    </message>
    <message>
        <source>group_infos_shared_docs</source>
        <translation>Shared documents</translation>
    </message>
    <message>
        <source>group_infos_other_actions</source>
        <translation>Other actions</translation>
    </message>
    <message>
        <source>group_infos_ephemerals</source>
        <translation>Ephemeral messages : </translation>
    </message>
    <message>
        <source>group_infos_enable_ephemerals</source>
        <translation>Enable ephemeral messages</translation>
    </message>
    <message>
        <source>group_infos_leave_room</source>
        <translation>Leave Chat Room</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_title</source>
        <translation>Leave Chat Room ?</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_message</source>
        <translation>All the messages will be removed from the chat room. Do you want to continue ?</translation>
    </message>
    <message>
        <source>group_infos_delete_history</source>
        <translation>Delete history</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_title</source>
        <translation>Delete history ?</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_message</source>
        <translation>All the messages will be removed from the chat room. Do you want to continue ?</translation>
    </message>
    <message>
        <source>one_one_infos_ephemerals</source>
        <translation>Ephemeral messages : </translation>
    </message>
    <message>
        <source>one_one_infos_enable_ephemerals</source>
        <translation>Enable ephemeral messages</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history</source>
        <translation>Delete history</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_title</source>
        <translation>Delete history ?</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_message</source>
        <translation>All the messages will be removed from the chat room. Do you want to continue ?</translation>
    </message>
</context>
<context>
    <name>GroupChatInfoParticipants</name>
    <message>
        <source>group_infos_participant_is_admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>menu_see_existing_contact</source>
        <translation>Show contact</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Add to contacts</translation>
    </message>
    <message>
        <source>group_infos_remove_admin_rights</source>
        <translation>Remove admin rights</translation>
    </message>
    <message>
        <source>group_infos_give_admin_rights</source>
        <translation>Give admin rights</translation>
    </message>
    <message>
        <source>group_infos_copy_sip_address</source>
        <translation>Copy SIP Address</translation>
    </message>
    <message>
        <source>group_infos_remove_participant</source>
        <translation>Remove participant</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_title</source>
        <translation>Remove participant ?</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_message</source>
        <translation>Participant will be removed from chat room.</translation>
    </message>
    <message>
        <source>group_infos_manage_participants_title</source>
        <translation>Manage participants</translation>
    </message>
</context>
<context>
    <name>ManageParticipants</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_error_message</source>
        <translation>Error while setting participants !</translation>
    </message>
    <message>
        <source>info_popup_success_title</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_updated_message</source>
        <translation>Participants updated</translation>
    </message>
    <message>
        <source>group_infos_manage_participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>apply_button_text</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>EphemeralSettings</name>
    <message>
        <source>one_minute</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>one_hour</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>one_day</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>one_week</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>custom</source>
        <translation>Custom: </translation>
    </message>
    <message>
        <source>title</source>
        <translation>Ephemeral messages</translation>
    </message>
    <message>
        <source>explanations</source>
        <translation>By enabling ephemeral messages in this chat, messages sent will be automatically deleted after the defined period.</translation>
    </message>
</context>
<context>
    <name>ChatDroppableTextArea</name>
    <message>
        <source>chat_view_send_area_placeholder_text</source>
        <translation>Say something…</translation>
    </message>
    <message>
        <source>cannot_record_while_in_call_tooltip</source>
        <translation>Cannot record a message while a call is ongoing</translation>
    </message>
</context>
<context>
    <name>ChatPage</name>
    <message>
        <source>chat_start_title</source>
        <translation>New conversation</translation>
    </message>
    <message>
        <source>chat_empty_title</source>
        <translation>No conversation</translation>
    </message>
    <message>
        <source>chat_list_title</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>menu_mark_all_as_read</source>
        <translation>Mark all as read</translation>
    </message>
    <message>
        <source>chat_search_in_history</source>
        <translation>Search for a chat</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>No result…</translation>
    </message>
    <message>
        <source>chat_list_empty_history</source>
        <translation>No conversation in history</translation>
    </message>
    <message>
        <source>chat_action_start_new_chat</source>
        <translation>New conversation</translation>
    </message>
    <message>
        <source>loading_popup_chatroom_creation_pending_message</source>
        <translation>Chat room is being created...</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>info_popup_chatroom_creation_failed</source>
        <translation>Chat room creation failed !</translation>
    </message>
    <message>
        <source>chat_action_start_group_chat</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>group_chat_error_must_have_name</source>
        <translation>A name must be set for the group</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>group_chat_error_no_participant</source>
        <translation>Please select at least one participant</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>You are not connected</translation>
    </message>
    <message>
        <source>chat_creation_in_progress</source>
        <translation>Chat creation pending…</translation>
    </message>
    <message>
        <source>information_popup_chat_creation_failed_message</source>
        <translation>Creation failed</translation>
    </message>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>New group</translation>
    </message>
</context>
<context>
    <name>NewChatForm</name>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>New group</translation>
    </message>
</context>
<context>
    <name>SelectedChatView</name>
    <message>
        <source>chat_view_group_call_toast_message</source>
        <translation>Start a group call ?</translation>
    </message>
    <message>
        <source>reply_to_label</source>
        <translation>Reply to %1</translation>
    </message>
    <message>
        <source>shared_medias_title</source>
        <translation>Shared medias</translation>
    </message>
    <message>
        <source>shared_documents_title</source>
        <translation>Shared documents</translation>
    </message>
    <message>
        <source>forward_to_title</source>
        <translation>Forward to…</translation>
    </message>
    <message>
        <source>conversations_title</source>
        <translation>Conversations</translation>
    </message>
</context>
</TS>
