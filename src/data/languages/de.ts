<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>message_state_idle</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>message_state_in_progress</source>
        <translation>Zustellung läuft</translation>
    </message>
    <message>
        <source>message_state_delivered</source>
        <translation>gesendet</translation>
    </message>
    <message>
        <source>message_state_not_delivered</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>message_state_file_transfer_error</source>
        <translation>Datei kann nicht vom Server abgerufen werden</translation>
    </message>
    <message>
        <source>message_state_file_transfer_done</source>
        <translation>Dateiübertragung erfolgreich abgeschlossen</translation>
    </message>
    <message>
        <source>message_state_delivered_to_user</source>
        <translation>empfangen</translation>
    </message>
    <message>
        <source>message_state_displayed</source>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>message_state_file_transfer__in_progress</source>
        <translation>Dateiübertragung läuft</translation>
    </message>
    <message>
        <source>message_state_pending_delivery</source>
        <translation>Zustellung ausstehend</translation>
    </message>
    <message>
        <source>message_state_file_transfer_cancelling</source>
        <translation>Dateiübertragung abgebrochen</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Aktiver Sprecher</translation>
    </message>
    <message>
        <source>conference_layout_grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Nur Audio</translation>
    </message>
    <message>
        <source>media_encryption_none</source>
        <translation>Keine</translation>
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
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>incoming</source>
        <translation>Eingehend</translation>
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
        <translation>Albanien</translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation>Algerien</translation>
    </message>
    <message>
        <source>AmericanSamoa</source>
        <translation>Amerikanisch-Samoa</translation>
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
        <translation>Antigua und Barbuda</translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation>Argentinien</translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation>Armenien</translation>
    </message>
    <message>
        <source>Aruba</source>
        <translation>Aruba</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>Australien</translation>
    </message>
    <message>
        <source>Austria</source>
        <translation>Österreich</translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation>Aserbaidschan</translation>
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
        <translation>Bangladesch</translation>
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
        <translation>Belgien</translation>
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
        <translation>Bolivien</translation>
    </message>
    <message>
        <source>BosniaAndHerzegowina</source>
        <translation>Bosnien und Herzegowina</translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation>Botsuana</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>Brasilien</translation>
    </message>
    <message>
        <source>Brunei</source>
        <translation>Brunei Darussalam</translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation>Bulgarien</translation>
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
        <translation>Kambodscha</translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation>Kamerun</translation>
    </message>
    <message>
        <source>Canada</source>
        <translation>Kanada</translation>
    </message>
    <message>
        <source>CapeVerde</source>
        <translation>Cabo Verde</translation>
    </message>
    <message>
        <source>CaymanIslands</source>
        <translation>Kaimaninseln</translation>
    </message>
    <message>
        <source>CentralAfricanRepublic</source>
        <translation>Zentralafrikanische Republik</translation>
    </message>
    <message>
        <source>Chad</source>
        <translation>Tschad</translation>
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
        <translation>Kolumbien</translation>
    </message>
    <message>
        <source>Comoros</source>
        <translation>Komoren</translation>
    </message>
    <message>
        <source>PeoplesRepublicOfCongo</source>
        <translation>Kongo-Brazzaville</translation>
    </message>
    <message>
        <source>DemocraticRepublicOfCongo</source>
        <translation>Kongo-Kinshasa</translation>
    </message>
    <message>
        <source>CookIslands</source>
        <translation>Cookinseln</translation>
    </message>
    <message>
        <source>CostaRica</source>
        <translation>Costa Rica</translation>
    </message>
    <message>
        <source>Croatia</source>
        <translation>Kroatien</translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation>Kuba</translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation>Zypern</translation>
    </message>
    <message>
        <source>CzechRepublic</source>
        <translation>Tschechien</translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation>Dänemark</translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation>Dschibuti</translation>
    </message>
    <message>
        <source>Dominica</source>
        <translation>Dominica</translation>
    </message>
    <message>
        <source>DominicanRepublic</source>
        <translation>Dominikanische Republik</translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation>Ecuador</translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation>Ägypten</translation>
    </message>
    <message>
        <source>ElSalvador</source>
        <translation>El Salvador</translation>
    </message>
    <message>
        <source>EquatorialGuinea</source>
        <translation>Äquatorialguinea</translation>
    </message>
    <message>
        <source>Eritrea</source>
        <translation>Eritrea</translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation>Estland</translation>
    </message>
    <message>
        <source>Swaziland</source>
        <translation>Eswatini</translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation>Äthiopien</translation>
    </message>
    <message>
        <source>FalklandIslands</source>
        <translation>Falklandinseln</translation>
    </message>
    <message>
        <source>FaroeIslands</source>
        <translation>Färöer</translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation>Fidschi</translation>
    </message>
    <message>
        <source>Finland</source>
        <translation>Finnland</translation>
    </message>
    <message>
        <source>France</source>
        <translation>Frankreich</translation>
    </message>
    <message>
        <source>FrenchGuiana</source>
        <translation>Französisch-Guayana</translation>
    </message>
    <message>
        <source>FrenchPolynesia</source>
        <translation>Französisch-Polynesien</translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation>Gabun</translation>
    </message>
    <message>
        <source>Gambia</source>
        <translation>Gambia</translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation>Georgien</translation>
    </message>
    <message>
        <source>Germany</source>
        <translation>Deutschland</translation>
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
        <translation>Griechenland</translation>
    </message>
    <message>
        <source>Greenland</source>
        <translation>Grönland</translation>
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
        <translation>Hongkong</translation>
    </message>
    <message>
        <source>Hungary</source>
        <translation>Ungarn</translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation>Island</translation>
    </message>
    <message>
        <source>India</source>
        <translation>Indien</translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation>Indonesien</translation>
    </message>
    <message>
        <source>Iran</source>
        <translation>Iran</translation>
    </message>
    <message>
        <source>Iraq</source>
        <translation>Irak</translation>
    </message>
    <message>
        <source>Ireland</source>
        <translation>Irland</translation>
    </message>
    <message>
        <source>Israel</source>
        <translation>Israel</translation>
    </message>
    <message>
        <source>Italy</source>
        <translation>Italien</translation>
    </message>
    <message>
        <source>IvoryCoast</source>
        <translation>Côte d’Ivoire</translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation>Jamaika</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>Japan</translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation>Jordanien</translation>
    </message>
    <message>
        <source>Kazakhstan</source>
        <translation>Kasachstan</translation>
    </message>
    <message>
        <source>Kenya</source>
        <translation>Kenia</translation>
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
        <translation>Kirgisistan</translation>
    </message>
    <message>
        <source>Laos</source>
        <translation>Laos</translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation>Lettland</translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation>Libanon</translation>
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
        <translation>Libyen</translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation>Liechtenstein</translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation>Litauen</translation>
    </message>
    <message>
        <source>Luxembourg</source>
        <translation>Luxemburg</translation>
    </message>
    <message>
        <source>Macau</source>
        <translation>Macau</translation>
    </message>
    <message>
        <source>Macedonia</source>
        <translation>Nordmazedonien</translation>
    </message>
    <message>
        <source>Madagascar</source>
        <translation>Madagaskar</translation>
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
        <translation>Malediven</translation>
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
        <translation>Marshallinseln</translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation>Martinique</translation>
    </message>
    <message>
        <source>Mauritania</source>
        <translation>Mauretanien</translation>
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
        <translation>Mexiko</translation>
    </message>
    <message>
        <source>Micronesia</source>
        <translation>Mikronesien</translation>
    </message>
    <message>
        <source>Moldova</source>
        <translation>Republik Moldau</translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation>Monaco</translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation>Mongolei</translation>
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
        <translation>Marokko</translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation>Mosambik</translation>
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
        <translation>Niederlande</translation>
    </message>
    <message>
        <source>NewCaledonia</source>
        <translation>Neukaledonien</translation>
    </message>
    <message>
        <source>NewZealand</source>
        <translation>Neuseeland</translation>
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
        <translation>Norfolkinsel</translation>
    </message>
    <message>
        <source>NorthernMarianaIslands</source>
        <translation>Nördliche Marianen</translation>
    </message>
    <message>
        <source>DemocraticRepublicOfKorea</source>
        <translation>Nordkorea</translation>
    </message>
    <message>
        <source>Norway</source>
        <translation>Norwegen</translation>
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
        <translation>Palästinensische Autonomiegebiete</translation>
    </message>
    <message>
        <source>Panama</source>
        <translation>Panama</translation>
    </message>
    <message>
        <source>PapuaNewGuinea</source>
        <translation>Papua-Neuguinea</translation>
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
        <translation>Philippinen</translation>
    </message>
    <message>
        <source>Poland</source>
        <translation>Polen</translation>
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
        <translation>Katar</translation>
    </message>
    <message>
        <source>Reunion</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>Romania</source>
        <translation>Rumänien</translation>
    </message>
    <message>
        <source>RussianFederation</source>
        <translation>Russland</translation>
    </message>
    <message>
        <source>Rwanda</source>
        <translation>Ruanda</translation>
    </message>
    <message>
        <source>SaintHelena</source>
        <translation>St. Helena</translation>
    </message>
    <message>
        <source>SaintKittsAndNevis</source>
        <translation>St. Kitts und Nevis</translation>
    </message>
    <message>
        <source>SaintLucia</source>
        <translation>St. Lucia</translation>
    </message>
    <message>
        <source>SaintPierreAndMiquelon</source>
        <translation>St. Pierre und Miquelon</translation>
    </message>
    <message>
        <source>SaintVincentAndTheGrenadines</source>
        <translation>St. Vincent und die Grenadinen</translation>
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
        <translation>São Tomé und Príncipe</translation>
    </message>
    <message>
        <source>SaudiArabia</source>
        <translation>Saudi-Arabien</translation>
    </message>
    <message>
        <source>Senegal</source>
        <translation>Senegal</translation>
    </message>
    <message>
        <source>Serbia</source>
        <translation>Serbien</translation>
    </message>
    <message>
        <source>Seychelles</source>
        <translation>Seychellen</translation>
    </message>
    <message>
        <source>SierraLeone</source>
        <translation>Sierra Leone</translation>
    </message>
    <message>
        <source>Singapore</source>
        <translation>Singapur</translation>
    </message>
    <message>
        <source>Slovakia</source>
        <translation>Slowakei</translation>
    </message>
    <message>
        <source>Slovenia</source>
        <translation>Slowenien</translation>
    </message>
    <message>
        <source>SolomonIslands</source>
        <translation>Salomonen</translation>
    </message>
    <message>
        <source>Somalia</source>
        <translation>Somalia</translation>
    </message>
    <message>
        <source>SouthAfrica</source>
        <translation>Südafrika</translation>
    </message>
    <message>
        <source>RepublicOfKorea</source>
        <translation>Südkorea</translation>
    </message>
    <message>
        <source>Spain</source>
        <translation>Spanien</translation>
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
        <translation>Schweden</translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation>Schweiz</translation>
    </message>
    <message>
        <source>Syria</source>
        <translation>Syrien</translation>
    </message>
    <message>
        <source>Taiwan</source>
        <translation>Taiwan</translation>
    </message>
    <message>
        <source>Tajikistan</source>
        <translation>Tadschikistan</translation>
    </message>
    <message>
        <source>Tanzania</source>
        <translation>Tansania</translation>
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
        <translation>Trinidad und Tobago</translation>
    </message>
    <message>
        <source>Tunisia</source>
        <translation>Tunesien</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>Türkei</translation>
    </message>
    <message>
        <source>Turkmenistan</source>
        <translation>Turkmenistan</translation>
    </message>
    <message>
        <source>TurksAndCaicosIslands</source>
        <translation>Turks- und Caicosinseln</translation>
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
        <translation>Vereinigte Arabische Emirate</translation>
    </message>
    <message>
        <source>UnitedKingdom</source>
        <translation>Vereinigtes Königreich</translation>
    </message>
    <message>
        <source>UnitedStates</source>
        <translation>Vereinigte Staaten</translation>
    </message>
    <message>
        <source>Uruguay</source>
        <translation>Uruguay</translation>
    </message>
    <message>
        <source>Uzbekistan</source>
        <translation>Usbekistan</translation>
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
        <translation>Wallis und Futuna</translation>
    </message>
    <message>
        <source>Yemen</source>
        <translation>Jemen</translation>
    </message>
    <message>
        <source>Zambia</source>
        <translation>Sambia</translation>
    </message>
    <message>
        <source>Zimbabwe</source>
        <translation>Simbabwe</translation>
    </message>
</context>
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
    <name>ProvisioningManager</name>
    <message>
        <source>remote_provisioning_dialog</source>
        <translation>Möchten Sie die Fernkonfiguration von dieser Adresse herunterladen und anwenden?</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>info_popup_configuration_failed_message</source>
        <translation>Fernkonfiguration fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>configuration_error_detail</source>
        <translation>nicht erreichbar</translation>
    </message>
    <message>
        <source>link_end_call_dialog</source>
        <translation>Ein Link möchte den Anruf beenden mit:</translation>
    </message>
    <message>
        <source>link_decline_call_dialog</source>
        <translation>Ein Link möchte den Anruf ablehnen von:</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>info_popup_new_version_download_label</source>
        <translation>Herunterladen!</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_title</source>
        <translation>Neue Version verfügbar!</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_message</source>
        <translation>Eine neue Version (%1) ist verfügbar unter %2</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>info_popup_error_checking_update</source>
        <translation>Beim Suchen nach Aktualisierungen ist ein Fehler aufgetreten. Bitte später erneut versuchen oder den Support kontaktieren.</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_title</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_message</source>
        <translation>Ihre Version ist aktuell</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>quit_action</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>mark_all_read_action</source>
        <translation>Alle als gelesen markieren</translation>
    </message>
    <message>
        <source>show_action</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>hide_action</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>check_for_update</source>
        <translation>Nach Updates suchen</translation>
    </message>
</context>
<context>
    <name>CoreEventHandler</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>CliModel</name>
    <message>
        <source>fetching_config_link_not_https_error_message</source>
        <translation>Eine Konfiguration aus einem Link muss von einer sicheren (https) Adresse kommen</translation>
    </message>
</context>
<context>
    <name>Utils</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_chatroom_creation_error_message</source>
        <translation>Die Unterhaltung mit %1 konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>chat_message_forward_error</source>
        <translation>Eine ungültige Nachricht kann nicht weitergeleitet werden</translation>
    </message>
    <message>
        <source>chat_message_reply_error</source>
        <translation>Auf eine ungültige Nachricht kann nicht geantwortet werden</translation>
    </message>
    <message>
        <source>recorder_error</source>
        <translation>Fehler der Aufnahme</translation>
    </message>
    <message>
        <source>chat_error</source>
        <translation>Fehler in der Unterhaltung</translation>
    </message>
    <message>
        <source>info_popup_forward_message_error</source>
        <translation>Nachricht konnte nicht weitergeleitet werden: %1</translation>
    </message>
    <message>
        <source>info_popup_reply_message_error</source>
        <translation>Antwort konnte nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_error_message</source>
        <translation>Sprachnachricht konnte nicht gesendet werden: %1</translation>
    </message>
    <message>
        <source>info_popup_send_forward_message_error_message</source>
        <translation>Weitergeleitete Nachricht konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>info_popup_send_reply_message_error_message</source>
        <translation>Antwort konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_sending_error_message</source>
        <translation>Nachricht aus der Aufnahme konnte nicht erstellt werden</translation>
    </message>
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
    <message>
        <source>information_popup_call_not_created_message</source>
        <translation>Der Anruf konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_group_call_not_created_message</source>
        <translation>Der Gruppenanruf konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>open_link_confirmation_dialog</source>
        <translation>Diesen Link öffnen?</translation>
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
        <source>assistant_no_service_configured</source>
        <translation>Es ist kein Kontodienst eingerichtet: Melden Sie sich mit einem SIP-Konto an oder laden Sie eine Fernkonfiguration.</translation>
    </message>
    <message>
        <source>default_account_connection_state_error_toast</source>
        <translation>Fehler bei der Verbindung</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>Noch kein Konto?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>SIP-Konto eines Drittanbieters</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning</source>
        <translation>Fernkonfiguration</translation>
    </message>
    <message>
        <source>assistant_login_download_remote_config</source>
        <translation>Eine Fernkonfiguration herunterladen</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning_url</source>
        <translation>Bitte den Ihnen mitgeteilten Einrichtungslink eingeben:</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>validate</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>URL der Fernkonfiguration</translation>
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
        <source>oidc_authentication_provider_error</source>
        <translation>Der Identitätsanbieter hat die Anmeldung abgelehnt: %1</translation>
    </message>
    <message>
        <source>oidc_authentication_wrong_issuer_error</source>
        <translation>Die Konfiguration des Identitätsanbieters nennt einen anderen Aussteller</translation>
    </message>
    <message>
        <source>oidc_authentication_no_id_token_error</source>
        <translation>Der Identitätsanbieter hat kein ID-Token gesendet</translation>
    </message>
    <message>
        <source>oidc_authentication_id_token_error</source>
        <translation>Das ID-Token des Identitätsanbieters ist ungültig</translation>
    </message>
    <message>
        <source>oidc_authentication_browser_page_received</source>
        <translation>Anmeldung empfangen. Sie können diese Seite schließen und zu %1 zurückkehren.</translation>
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
<context>
    <name>ToolModel</name>
    <message>
        <source>call_error_uninterpretable_sip_address</source>
        <translation>Die Anrufadresse ist keine interpretierbare SIP-Adresse: %1</translation>
    </message>
    <message>
        <source>group_call_error_no_account</source>
        <translation>Kein Standardkonto gefunden, Gruppenanruf nicht möglich</translation>
    </message>
    <message>
        <source>unknown_audio_device_name</source>
        <translation>Unbekannter Gerätename</translation>
    </message>
    <message>
        <source>group_call_error_creation</source>
        <translation>Der Gruppenanruf konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>group_call_error_participants_invite</source>
        <translation>Die Teilnehmer konnten nicht zum Gruppenanruf eingeladen werden</translation>
    </message>
    <message>
        <source>conference_invitation</source>
        <translation>Besprechungseinladung</translation>
    </message>
    <message>
        <source>conference_invitation_updated</source>
        <translation>Besprechungsänderung</translation>
    </message>
    <message>
        <source>conference_invitation_cancelled</source>
        <translation>Besprechungsabsage</translation>
    </message>
    <message>
        <source>voice_recording_duration</source>
        <translation>Sprachnachricht (%1)</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentModel</name>
    <message>
        <source>download_error_object_doesnt_exist</source>
        <translation>Interner Fehler: Die zu diesem Inhalt gehörende Nachricht existiert nicht mehr!</translation>
    </message>
    <message>
        <source>download_file_server_error</source>
        <translation>Fehler beim Herunterladen des Inhalts: %1</translation>
    </message>
    <message>
        <source>download_file_error_no_safe_file_path</source>
        <translation>Es konnte kein sicherer Dateipfad erstellt werden für: %1</translation>
    </message>
    <message>
        <source>download_file_error_file_transfer_unavailable</source>
        <translation>Diese Datei wurde bereits heruntergeladen und ist nicht mehr auf dem Server. Ihr Gesprächspartner muss sie erneut senden, wenn Sie sie erhalten möchten</translation>
    </message>
    <message>
        <source>download_file_error_null_name</source>
        <translation>Der Inhalt hat keinen Namen und kann nicht heruntergeladen werden!</translation>
    </message>
    <message>
        <source>download_file_error_unable_to_download</source>
        <translation>Die Datei %1 konnte nicht heruntergeladen werden</translation>
    </message>
</context>
<context>
    <name>CallModel</name>
    <message>
        <source>call_error_no_response_toast</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>call_error_forbidden_resource_toast</source>
        <translation>403 : Verbotene Ressource</translation>
    </message>
    <message>
        <source>call_error_user_declined_toast</source>
        <translation>Der Anruf wurde abgelehnt</translation>
    </message>
    <message>
        <source>call_error_user_not_found_toast</source>
        <translation>Der Benutzer wurde nicht gefunden</translation>
    </message>
    <message>
        <source>call_error_not_answered_toast</source>
        <translation>Zeitüberschreitung der Anfrage</translation>
    </message>
    <message>
        <source>call_error_user_busy_toast</source>
        <translation>Der Benutzer ist besetzt</translation>
    </message>
    <message>
        <source>call_error_io_error_toast</source>
        <translation>Dienst nicht verfügbar oder Netzwerkfehler</translation>
    </message>
    <message>
        <source>call_error_do_not_disturb_toast</source>
        <translation>Der Benutzer möchte nicht gestört werden</translation>
    </message>
    <message>
        <source>call_error_incompatible_media_params_toast</source>
        <translation>Der Benutzer kann Ihren Anruf nicht annehmen</translation>
    </message>
    <message>
        <source>call_error_temporarily_unavailable_toast</source>
        <translation>Vorübergehend nicht erreichbar</translation>
    </message>
    <message>
        <source>call_error_server_timeout_toast</source>
        <translation>Zeitüberschreitung des Servers</translation>
    </message>
    <message>
        <source>call_error_gone_toast</source>
        <translation>Nicht mehr verfügbar</translation>
    </message>
</context>
<context>
    <name>CallCore</name>
    <message>
        <source>media_encryption_none</source>
        <translation>Keine</translation>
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
        <translation>Post-Quanten-ZRTP</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>call_record_end_message</source>
        <translation>Aufnahme beendet</translation>
    </message>
    <message>
        <source>call_record_saved_in_file_message</source>
        <translation>Die Aufnahme wurde in der Datei gespeichert : %1</translation>
    </message>
    <message>
        <source>call_stats_codec_label</source>
        <translation>Codec: %1 / %2 kHz</translation>
    </message>
    <message>
        <source>call_stats_bandwidth_label</source>
        <translation>Bandbreite : %1 %2 kbits/s %3 %4 kbits/s</translation>
    </message>
    <message>
        <source>call_stats_loss_rate_label</source>
        <translation>Verlustrate: %1% %2%</translation>
    </message>
    <message>
        <source>call_stats_jitter_buffer_label</source>
        <translation>Jitter-Puffer : %1 ms</translation>
    </message>
    <message>
        <source>call_stats_resolution_label</source>
        <translation>Videoauflösung: %1 %2 %3 %4</translation>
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
        <translation>Fehler</translation>
    </message>
    <message>
        <source>info_popup_merge_calls_failed_message</source>
        <translation>Die Anrufe konnten nicht zusammengeführt werden !</translation>
    </message>
    <message>
        <source>remote_group_call</source>
        <translation>Entfernter Gruppenanruf</translation>
    </message>
    <message>
        <source>local_group_call</source>
        <translation>Lokaler Gruppenanruf</translation>
    </message>
</context>
<context>
    <name>ChatCore</name>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>info_toast_deleted_message_history</source>
        <translation>Der Nachrichtenverlauf wurde gelöscht</translation>
    </message>
    <message>
        <source>chat_message_not_sent_title</source>
        <translation>Nachricht nicht gesendet</translation>
    </message>
    <message>
        <source>chat_message_not_made_error</source>
        <translation>Die Unterhaltung konnte die Nachricht nicht erstellen. Ihr Text bleibt im Eingabefeld.</translation>
    </message>
    <message>
        <source>chat_message_no_file_server_error</source>
        <translation>Es ist kein Dateiübertragungsserver eingestellt, daher können keine Dateien gesendet werden. Ihr Text und die Dateien bleiben im Eingabefeld.</translation>
    </message>
</context>
<context>
    <name>ChatMessageCore</name>
    <message>
        <source>all_reactions_label</source>
        <translation>Reaktionen</translation>
    </message>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>info_toast_deleted_message</source>
        <translation>Die Nachricht wurde gelöscht</translation>
    </message>
</context>
<context>
    <name>EventLogCore</name>
    <message>
        <source>conference_created_event</source>
        <translation>Sie sind der Gruppe beigetreten</translation>
    </message>
    <message>
        <source>conference_created_terminated</source>
        <translation>Sie haben die Gruppe verlassen</translation>
    </message>
    <message>
        <source>conference_participant_added_event</source>
        <translation>%1 ist beigetreten</translation>
    </message>
    <message>
        <source>conference_participant_removed_event</source>
        <translation>%1 ist nicht mehr in der Unterhaltung</translation>
    </message>
    <message>
        <source>conference_participant_set_admin_event</source>
        <translation>%1 ist jetzt Administrator</translation>
    </message>
    <message>
        <source>conference_participant_unset_admin_event</source>
        <translation>%1 ist kein Administrator mehr</translation>
    </message>
    <message>
        <source>conference_subject_changed_event</source>
        <translation>Neuer Betreff: %1</translation>
    </message>
    <message>
        <source>conference_security_event</source>
        <translation>Sicherheitsstufe herabgesetzt durch %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_lifetime_changed_event</source>
        <translation>Flüchtige Nachrichten geändert
Ablauf: %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_enabled_event</source>
        <translation>Flüchtige Nachrichten aktiviert
Ablauf: %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_disabled_event</source>
        <translation>Flüchtige Nachrichten deaktiviert</translation>
    </message>
</context>
<context>
    <name>ChatMessagesListView</name>
    <message>
        <source>popup_info_find_message_title</source>
        <translation>Nachricht suchen</translation>
    </message>
    <message>
        <source>info_popup_last_result_message</source>
        <translation>Letztes Ergebnis erreicht</translation>
    </message>
    <message>
        <source>info_popup_first_result_message</source>
        <translation>Erstes Ergebnis erreicht</translation>
    </message>
    <message>
        <source>info_popup_no_result_message</source>
        <translation>Kein Ergebnis gefunden</translation>
    </message>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 schreibt…</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_title</source>
        <translation>Ende-zu-Ende-verschlüsselter Chat</translation>
    </message>
    <message>
        <source>unencrypted_conversation_warning</source>
        <translation>Diese Unterhaltung ist nicht verschlüsselt!</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_message</source>
        <translation>Nachrichten in dieser Unterhaltung sind Ende-zu-Ende-verschlüsselt.
Nur Ihr Gegenüber kann sie entschlüsseln.</translation>
    </message>
    <message>
        <source>chat_message_list_not_encrypted_header_message</source>
        <translation>Nachrichten sind nicht Ende-zu-Ende-verschlüsselt, 
 teilen Sie keine vertraulichen Informationen!</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>dialog_confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>LoadingPopup</name>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AuthenticationDialog</name>
    <message>
        <source>account_settings_dialog_invalid_password_title</source>
        <translation>Anmeldung erforderlich</translation>
    </message>
    <message>
        <source>account_settings_dialog_invalid_password_message</source>
        <translation>Die Anmeldung für das Konto %1 ist fehlgeschlagen. Sie können Ihr Passwort erneut eingeben oder Ihre Kontoeinstellungen prüfen.</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Bitte geben Sie ein Passwort ein</translation>
    </message>
</context>
<context>
    <name>ZrtpAuthenticationDialog</name>
    <message>
        <source>call_dialog_zrtp_validate_trust_title</source>
        <translation>Sicherheitsprüfung</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_warning_message</source>
        <translation>Um die Verschlüsselung zu gewährleisten, müssen wir das Gerät Ihres Kontakts erneut authentifizieren. Tauschen Sie Ihre Codes aus:</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_message</source>
        <translation>Um die Verschlüsselung zu gewährleisten, müssen wir das Gerät Ihres Kontakts authentifizieren. Bitte tauschen Sie Ihre Codes aus:</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_local_code_label</source>
        <translation>Ihr Code:</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_remote_code_label</source>
        <translation>Passender Code:</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match_text</source>
        <translation>Der angegebene Code stimmt nicht überein.</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_security_alert_message</source>
        <translation>Die Vertraulichkeit Ihres Anrufs ist möglicherweise gefährdet!</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match</source>
        <translation>Keine Übereinstimmung</translation>
    </message>
    <message>
        <source>call_action_hang_up</source>
        <translation>Auflegen</translation>
    </message>
</context>
<context>
    <name>NotificationReceivedCall</name>
    <message>
        <source>call_audio_incoming</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>dialog_accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>dialog_deny</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>new_call_alert_accessible_name</source>
        <translation>Neuer Anruf von %1</translation>
    </message>
    <message>
        <source>new_message_alert_accessible_name</source>
        <translation>Neue Nachricht in der Unterhaltung %1</translation>
    </message>
    <message>
        <source>new_voice_message</source>
        <translation>Sprachnachricht erhalten!</translation>
    </message>
    <message>
        <source>new_file_message</source>
        <translation>Datei erhalten!</translation>
    </message>
    <message>
        <source>new_conference_invitation</source>
        <translation>Einladung zu einer Besprechung erhalten!</translation>
    </message>
    <message>
        <source>new_chat_room_message</source>
        <translation>Neue Nachricht erhalten!</translation>
    </message>
    <message>
        <source>new_chat_room_messages</source>
        <translation>Neue Nachrichten erhalten!</translation>
    </message>
</context>
<context>
    <name>DecoratedTextField</name>
    <message>
        <source>textfield_error_message_cannot_be_empty</source>
        <translation>darf nicht leer sein</translation>
    </message>
    <message>
        <source>textfield_error_message_unknown_format</source>
        <translation>Unbekanntes Format</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>show_accessible_name</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message>
        <source>hide_accessible_name</source>
        <translation>%1 ausblenden</translation>
    </message>
    <message>
        <source>textfield_custom_button_accessible_name</source>
        <translation>Schaltfläche %1 in %2</translation>
    </message>
</context>
<context>
    <name>SettingsMenuItem</name>
    <message>
        <source>setting_tab_accessible_name</source>
        <translation>Einstellungen: %1</translation>
    </message>
</context>
<context>
    <name>AccountSettingsPage</name>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>Sie haben ungespeicherte Änderungen. Wenn Sie diese Seite verlassen, gehen Ihre Änderungen verloren. Möchten Sie Ihre Änderungen vorher speichern?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Kontoeinstellungen</translation>
    </message>
    <message>
        <source>settings_general_title</source>
        <translation>Allgemein</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>Sie haben ungespeicherte Änderungen. Wenn Sie diese Seite verlassen, gehen Ihre Änderungen verloren. Möchten Sie Ihre Änderungen vorher speichern?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>settings_advanced_title</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>settings_call_forward</source>
        <translation>Anrufweiterleitung</translation>
    </message>
    <message>
        <source>settings_calls_title</source>
        <translation>Anrufe</translation>
    </message>
    <message>
        <source>settings_contacts_title</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>settings_conversations_title</source>
        <translation>Unterhaltungen</translation>
    </message>
    <message>
        <source>settings_meetings_title</source>
        <translation>Besprechungen</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>AbstractSettingsLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>save_settings_accessible_name</source>
        <translation>Einstellungen „%1“ speichern</translation>
    </message>
</context>
<context>
    <name>AccountDeviceRow</name>
    <message>
        <source>device_last_updated_time_no_info</source>
        <translation>Keine Angaben</translation>
    </message>
    <message>
        <source>manage_account_device_last_connection</source>
        <translation>Letzte Anmeldung:</translation>
    </message>
    <message>
        <source>manage_account_device_remove</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>AccountSettingsGeneralLayout</name>
    <message>
        <source>account_settings_sip_address_copied_error_message</source>
        <translation>Ihre SIP-Adresse konnte nicht kopiert werden</translation>
    </message>
    <message>
        <source>account_settings_sip_address_copied_message</source>
        <translation>Ihre SIP-Adresse wurde in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>account_settings_sip_address_label</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>manage_account_add_picture</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>manage_account_delete</source>
        <translation>Mein Konto abmelden</translation>
    </message>
    <message>
        <source>manage_account_delete_message</source>
        <translation>Ihr Konto wird aus diesem Quilbex7-Client entfernt, bleibt aber auf Ihren anderen Clients angemeldet</translation>
    </message>
    <message>
        <source>manage_account_details_subtitle</source>
        <translation>Bearbeiten Sie die Angaben zu Ihrem Konto.</translation>
    </message>
    <message>
        <source>manage_account_details_title</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>manage_account_device_remove_confirm_dialog</source>
        <translation>%1 löschen?</translation>
    </message>
    <message>
        <source>manage_account_devices_subtitle</source>
        <translation>Die Geräte, die mit Ihrem Konto verbunden sind. Geräte, die Sie nicht mehr verwenden, können Sie entfernen.</translation>
    </message>
    <message>
        <source>manage_account_devices_title</source>
        <translation>Ihre Geräte</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_message</source>
        <translation>Wenn Sie Ihr Konto endgültig löschen möchten, gehen Sie zu: https://account.quilbex7.org</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_title</source>
        <translation>Vom Konto abmelden?</translation>
    </message>
    <message>
        <source>manage_account_edit_picture</source>
        <translation>Bild bearbeiten</translation>
    </message>
    <message>
        <source>manage_account_international_prefix</source>
        <translation>Ländervorwahl*</translation>
    </message>
    <message>
        <source>manage_account_remove_picture</source>
        <translation>Bild löschen</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>SIP-Adresse</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>sip_address_display_name_explaination</source>
        <translation>Der Name, den Ihre Kontakte bei Gesprächen sehen.</translation>
    </message>
</context>
<context>
    <name>AccountSettingsParametersLayout</name>
    <message>
        <source>account_settings_audio_video_conference_factory_uri_title</source>
        <translation>URI der Videokonferenz-Factory</translation>
    </message>
    <message>
        <source>account_settings_avpf_title</source>
        <translation>AVPF</translation>
    </message>
    <message>
        <source>account_settings_bundle_mode_title</source>
        <translation>Bundle-Modus</translation>
    </message>
    <message>
        <source>account_settings_conference_factory_uri_title</source>
        <translation>URI der Konferenz-Factory</translation>
    </message>
    <message>
        <source>account_settings_enable_ice_title</source>
        <translation>ICE aktivieren</translation>
    </message>
    <message>
        <source>account_settings_expire_title</source>
        <translation>Gültigkeitsdauer (in Sekunden)</translation>
    </message>
    <message>
        <source>account_settings_kest_server_url_title</source>
        <translation>URL des Kest-Servers</translation>
    </message>
    <message>
        <source>account_settings_mwi_uri_title</source>
        <translation>URI des Mailbox-Servers</translation>
    </message>
    <message>
        <source>account_settings_registrar_uri_title</source>
        <translation>Registrar-URI</translation>
    </message>
    <message>
        <source>account_settings_sip_proxy_url_title</source>
        <translation>URI des ausgehenden SIP-Proxys</translation>
    </message>
    <message>
        <source>account_settings_stun_server_url_title</source>
        <translation>Adresse des STUN-Servers</translation>
    </message>
    <message>
        <source>account_settings_voicemail_uri_title</source>
        <translation>Mailbox-URI</translation>
    </message>
    <message>
        <source>contact_editor_saved_changes_toast</source>
        <translation>Änderungen gespeichert</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>Ist dieses Feld ausgefüllt, wird der ausgehende Proxy automatisch aktiviert. Lassen Sie es leer, um ihn zu deaktivieren.</translation>
    </message>
    <message>
        <source>mwi_server_address_tooltip</source>
        <translation>Adresse des MWI-Servers, der SIP-Benachrichtigungen über neue Sprachnachrichten sendet</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Kontoeinstellungen</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>voicemail_address_tooltip</source>
        <translation>SIP-Adresse, die beim Klick auf die Mailbox-Taste gewählt wird</translation>
    </message>
</context>
<context>
    <name>AdvancedSettingsLayout</name>
    <message>
        <source>download_apply_remote_provisioning_accessible_name</source>
        <translation>Fernkonfiguration herunterladen und anwenden</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>settings_advanced_audio_codecs_title</source>
        <translation>Audio-Codecs</translation>
    </message>
    <message>
        <source>settings_advanced_auto_start_title</source>
        <translation>%1 automatisch starten</translation>
    </message>
    <message>
        <source>settings_advanced_download_apply_remote_provisioning</source>
        <translation>Herunterladen und anwenden</translation>
    </message>
    <message>
        <source>settings_advanced_hide_fps_title</source>
        <translation>FPS ausblenden</translation>
    </message>
    <message>
        <source>settings_advanced_invalid_url_message</source>
        <translation>Ungültiges URL-Format</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_mandatory_title</source>
        <translation>Medienverschlüsselung erzwingen</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_title</source>
        <translation>Medienverschlüsselung</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>URL der Fernkonfiguration</translation>
    </message>
    <message>
        <source>settings_advanced_video_codecs_title</source>
        <translation>Video-Codecs</translation>
    </message>
    <message>
        <source>settings_remote_provisioning_title</source>
        <translation>Fernkonfiguration</translation>
    </message>
    <message>
        <source>settings_security_title</source>
        <translation>Sicherheit / Verschlüsselung</translation>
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
        <translation>Kamera</translation>
    </message>
    <message>
        <source>settings_call_devices_microphone_title</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>settings_call_devices_microphone_volume_accessible_name</source>
        <translation>Mikrofonlautstärke</translation>
    </message>
    <message>
        <source>settings_call_devices_ringer_title</source>
        <translation>Klingelgerät</translation>
    </message>
    <message>
        <source>settings_call_devices_speaker_title</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>settings_call_devices_speaker_volume_accessible_name</source>
        <translation>Lautsprecherlautstärke</translation>
    </message>
</context>
<context>
    <name>CallForwardSettingsLayout</name>
    <message>
        <source>settings_call_forward_activate_subtitle</source>
        <translation>Anrufe an die Mailbox oder an eine Nummer / SIP-Adresse weiterleiten</translation>
    </message>
    <message>
        <source>settings_call_forward_activate_title</source>
        <translation>Anrufe weiterleiten</translation>
    </message>
    <message>
        <source>settings_call_forward_address_cannot_be_empty</source>
        <translation>Eine Nummer oder SIP-Adresse ist erforderlich</translation>
    </message>
    <message>
        <source>settings_call_forward_destination_choose</source>
        <translation>Anrufe weiterleiten an:</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_placeholder</source>
        <translation>max.mustermann</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_title</source>
        <translation>Nummer / SIP-Adresse:</translation>
    </message>
    <message>
        <source>settings_call_forward_to_sipaddress</source>
        <translation>Nummer / SIP-Adresse</translation>
    </message>
    <message>
        <source>settings_call_forward_to_voicemail</source>
        <translation>Mailbox</translation>
    </message>
</context>
<context>
    <name>CallSettingsLayout</name>
    <message>
        <source>choose_ringtone_file_accessible_name</source>
        <translation>Klingeltondatei auswählen</translation>
    </message>
    <message>
        <source>settings_call_devices_subtitle</source>
        <translation>Hier können Sie Audioausgabe, Mikrofon und Kamera ändern.</translation>
    </message>
    <message>
        <source>settings_call_devices_title</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_subtitle</source>
        <translation>Töne aktivieren</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_title</source>
        <translation>Töne</translation>
    </message>
    <message>
        <source>settings_calls_auto_record_title</source>
        <translation>Anrufe automatisch aufzeichnen</translation>
    </message>
    <message>
        <source>settings_calls_change_ringtone_title</source>
        <translation>Klingelton ändern</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title</source>
        <translation>Befehlszeile, die bei eingehendem Anruf ausgeführt wird</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title_place_holder</source>
        <translation>Befehl „https://example.org/call?phone=$1&amp;displayName=$2“</translation>
    </message>
    <message>
        <source>settings_calls_current_ringtone_filename</source>
        <translation>Aktueller Klingelton:</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_subtitle</source>
        <translation>Verhindert, dass Ihr Gesprächspartner ein Echo hört</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_title</source>
        <translation>Echounterdrückung</translation>
    </message>
    <message>
        <source>settings_calls_enable_video_title</source>
        <translation>Video aktivieren</translation>
    </message>
    <message>
        <source>settings_calls_ringtone_mkv_filter</source>
        <translation>MKV-Dateien (*.mkv)</translation>
    </message>
    <message>
        <source>settings_calls_ringtone_wav_filter</source>
        <translation>WAV-Dateien (*.wav)</translation>
    </message>
</context>
<context>
    <name>ChatSettingsLayout</name>
    <message>
        <source>settings_chat_attached_files_auto_download_subtitle</source>
        <translation>Übertragene oder empfangene Dateien in Unterhaltungen automatisch herunterladen</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_auto_download_title</source>
        <translation>Automatischer Download</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_title</source>
        <translation>Angehängte Dateien</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_subtitle</source>
        <translation>Den Inhalt empfangener Nachrichten anzeigen</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_title</source>
        <translation>Inhalt anzeigen</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_browse_button</source>
        <translation>Ordner durchsuchen</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_title</source>
        <translation>Download-Ordner für Dateien</translation>
    </message>
    <message>
        <source>settings_chat_notifications_title</source>
        <translation>Benachrichtigungen</translation>
    </message>
</context>
<context>
    <name>DebugSettingsLayout</name>
    <message>
        <source>debug_settings_trace</source>
        <translation>%1-Protokolle</translation>
    </message>
    <message>
        <source>information_popup_email_sharing_failed</source>
        <translation>Das Teilen per E-Mail ist fehlgeschlagen. Bitte senden Sie den Link %1 direkt an %2.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>settings_debug_app_version_title</source>
        <translation>App-Version</translation>
    </message>
    <message>
        <source>settings_debug_clean_logs_message</source>
        <translation>Die Debug-Protokolle werden gelöscht. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>settings_debug_clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>settings_debug_delete_logs_title</source>
        <translation>Debug-Protokolle löschen</translation>
    </message>
    <message>
        <source>settings_debug_email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>settings_debug_enable_full_logs_title</source>
        <translation>Vollständige Protokolle aktivieren</translation>
    </message>
    <message>
        <source>settings_debug_enable_logs_title</source>
        <translation>Debug-Protokolle aktivieren</translation>
    </message>
    <message>
        <source>settings_debug_qt_version_title</source>
        <translation>Qt-Version</translation>
    </message>
    <message>
        <source>settings_debug_sdk_version_title</source>
        <translation>SDK-Version</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_error</source>
        <translation>Das Hochladen der Protokolle ist fehlgeschlagen. Sie können die Protokolldateien direkt aus folgendem Ordner teilen: %1</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_loading_message</source>
        <translation>Protokolle werden hochgeladen…</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_no_server</source>
        <translation>Es ist kein Server für den Empfang der Protokolle eingerichtet.</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_message</source>
        <translation>Die Debug-Protokolle wurden hochgeladen. Wie möchten Sie den Link teilen?</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_title</source>
        <translation>Debug-Protokolle teilen</translation>
    </message>
</context>
<context>
    <name>MeetingsSettingsLayout</name>
    <message>
        <source>settings_meetings_default_layout_subtitle</source>
        <translation>Wie Teilnehmende in Besprechungen angezeigt werden</translation>
    </message>
    <message>
        <source>settings_meetings_default_layout_title</source>
        <translation>Standard-Anzeigemodus</translation>
    </message>
    <message>
        <source>settings_meetings_display_title</source>
        <translation>Anzeige</translation>
    </message>
</context>
<context>
    <name>MeetingForm</name>
    <message>
        <source>meeting_schedule_meeting_label</source>
        <translation>Besprechung</translation>
    </message>
    <message>
        <source>meeting_schedule_broadcast_label</source>
        <translation>Webinar</translation>
    </message>
    <message>
        <source>meeting_schedule_subject_hint</source>
        <translation>Titel hinzufügen</translation>
    </message>
    <message>
        <source>meeting_schedule_description_hint</source>
        <translation>Beschreibung hinzufügen</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Teilnehmer hinzufügen</translation>
    </message>
    <message>
        <source>meeting_schedule_send_invitations_title</source>
        <translation>Einladung an die Teilnehmer senden</translation>
    </message>
</context>
<context>
    <name>MeetingPage</name>
    <message>
        <source>meetings_add</source>
        <translation>Besprechung erstellen</translation>
    </message>
    <message>
        <source>meetings_list_empty</source>
        <translation>Keine Besprechung</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_dialog_message</source>
        <translation>Möchten Sie diese Besprechung absagen und löschen?</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_dialog_message</source>
        <translation>Möchten Sie diese Besprechung löschen?</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_and_delete_action</source>
        <translation>Absagen und löschen</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_only_action</source>
        <translation>Nur löschen</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_action</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>back_action</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>meetings_list_title</source>
        <translation>Besprechungen</translation>
    </message>
    <message>
        <source>meetings_search_hint</source>
        <translation>Besprechung suchen</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Kein Ergebnis…</translation>
    </message>
    <message>
        <source>meetings_empty_list</source>
        <translation>Keine Besprechung</translation>
    </message>
    <message>
        <source>meeting_schedule_title</source>
        <translation>Neue Besprechung</translation>
    </message>
    <message>
        <source>meeting_info_created_toast</source>
        <translation>Besprechung erstellt</translation>
    </message>
    <message>
        <source>meeting_schedule_creation_in_progress</source>
        <translation>Wird erstellt…</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>meeting_failed_to_schedule_toast</source>
        <translation>Die Besprechung konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>meeting_schedule_mandatory_field_not_filled_toast</source>
        <translation>Bitte geben Sie einen Titel ein und wählen Sie mindestens einen Teilnehmer</translation>
    </message>
    <message>
        <source>meeting_schedule_duration_error_toast</source>
        <translation>Das Ende der Besprechung muss nach ihrem Beginn liegen</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Teilnehmer hinzufügen</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 Teilnehmer ausgewählt</numerusform>
            <numerusform>%1 Teilnehmer ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>meeting_info_updated_toast</source>
        <translation>Besprechung aktualisiert</translation>
    </message>
    <message>
        <source>meeting_schedule_edit_in_progress</source>
        <translation>Besprechung wird aktualisiert…</translation>
    </message>
    <message>
        <source>meeting_failed_to_edit_toast</source>
        <translation>Die Besprechung konnte nicht aktualisiert werden!</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Besprechung löschen</translation>
    </message>
    <message>
        <source>meeting_address_copied_to_clipboard_toast</source>
        <translation>Adresse der Besprechung kopiert</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>meeting_schedule_timezone_title</source>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>meeting_info_organizer_label</source>
        <translation>Organisator</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Besprechung beitreten</translation>
    </message>
</context>
<context>
    <name>ChatMessageInvitationBubble</name>
    <message>
        <source>ics_bubble_meeting_modified</source>
        <translation>Die Besprechung wurde geändert</translation>
    </message>
    <message>
        <source>ics_bubble_meeting_cancelled</source>
        <translation>Die Besprechung wurde abgesagt</translation>
    </message>
    <message>
        <source>ics_bubble_ignored_not_organizer</source>
        <translation>Ignoriert: Diese Einladung stammt nicht vom Organisator der Besprechung</translation>
    </message>
    <message>
        <source>ics_bubble_ignored_unreadable</source>
        <translation>Ignoriert: Diese Einladung ist nicht lesbar</translation>
    </message>
    <message>
        <source>ics_bubble_time_range</source>
        <translation>von %1 bis %2 (UTC%3)</translation>
    </message>
    <message>
        <source>ics_bubble_description_title</source>
        <translation>Beschreibung</translation>
    </message>
    <message numerus="yes">
        <source>ics_bubble_participants</source>
        <translation>
            <numerusform>%1 Teilnehmer</numerusform>
            <numerusform>%1 Teilnehmer</numerusform>
        </translation>
    </message>
    <message>
        <source>ics_bubble_join</source>
        <translation>Beitreten</translation>
    </message>
</context>
<context>
    <name>MeetingListView</name>
    <message>
        <source>meeting_info_cancelled</source>
        <translation>Besprechung abgesagt</translation>
    </message>
    <message>
        <source>meetings_list_no_meeting_for_today</source>
        <translation>Heute keine Besprechungen</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Besprechung löschen</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsLayout</name>
    <message>
        <source>settings_network_allow_ipv6</source>
        <translation>IPv6 aktivieren</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Netzwerk</translation>
    </message>
</context>
<context>
    <name>SecuritySettingsLayout</name>
    <message>
        <source>settings_security_enable_vfs_subtitle</source>
        <translation>Achtung: Einmal aktiviert, lässt sich dies nicht mehr deaktivieren!</translation>
    </message>
    <message>
        <source>settings_security_enable_vfs_title</source>
        <translation>Alle Dateien verschlüsseln</translation>
    </message>
</context>
<context>
    <name>CarddavSettingsLayout</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_synchronization_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_invalid_error</source>
        <translation>Bitte prüfen Sie, ob alle Angaben ausgefüllt sind.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_message</source>
        <translation>Synchronisierungsfehler: %1</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_realm_title</source>
        <translation>Authentifizierungsbereich</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_server_url_title</source>
        <translation>Server-URL</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Fügen Sie ein CardDAV-Adressbuch hinzu, um Ihre Parlovox-Kontakte mit einem Adressbuch eines Drittanbieters zu synchronisieren.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_synchronization_success_message</source>
        <translation>Das CardDAV-Adressbuch ist synchronisiert.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>CardDAV-Adressbuch</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_use_as_default_title</source>
        <translation>Neue Kontakte hier speichern</translation>
    </message>
    <message>
        <source>settings_contacts_delete_carddav_server_title</source>
        <translation>CardDAV-Adressbuch löschen?</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Benutzername</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsLayout</name>
    <message>
        <source>edit_cardav_server_accessible_name</source>
        <translation>CardDAV-Adressbuch %1 bearbeiten</translation>
    </message>
    <message>
        <source>edit_ldap_server_accessible_name</source>
        <translation>LDAP-Server %1 bearbeiten</translation>
    </message>
    <message>
        <source>settings_contacts_add_carddav_server_title</source>
        <translation>CardDAV-Adressbuch hinzufügen</translation>
    </message>
    <message>
        <source>settings_contacts_add_ldap_server_title</source>
        <translation>LDAP-Server hinzufügen</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Fügen Sie ein CardDAV-Adressbuch hinzu, um Ihre Parlovox-Kontakte mit einem Adressbuch eines Drittanbieters zu synchronisieren.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>CardDAV-Adressbuch</translation>
    </message>
    <message>
        <source>settings_contacts_edit_carddav_server_title</source>
        <translation>CardDAV-Adressbuch bearbeiten</translation>
    </message>
    <message>
        <source>settings_contacts_edit_ldap_server_title</source>
        <translation>LDAP-Server bearbeiten</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Fügen Sie Ihre LDAP-Server hinzu, um sie über die Suchleiste durchsuchen zu können.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>LDAP-Server</translation>
    </message>
    <message>
        <source>use_cardav_server_accessible_name</source>
        <translation>CardDAV-Adressbuch %1 verwenden</translation>
    </message>
    <message>
        <source>use_ldap_server_accessible_name</source>
        <translation>LDAP-Server %1 verwenden</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsProviderLayout</name>
    <message>
        <source>add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Die Änderungen wurden gespeichert</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
</context>
<context>
    <name>LdapSettingsLayout</name>
    <message>
        <source>delete_ldap_server_accessible_name</source>
        <translation>LDAP-Server löschen</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_bind_dn_title</source>
        <translation>Bind-DN</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_debug_title</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_delete_confirmation_message</source>
        <translation>LDAP-Server löschen?</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_error_toast</source>
        <translation>Ein Fehler ist aufgetreten, die LDAP-Konfiguration wurde nicht gespeichert!</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_max_results_title</source>
        <translation>Maximale Anzahl an Ergebnissen</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_min_characters_title</source>
        <translation>Mindestanzahl an Zeichen für die Abfrage</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_name_attributes_title</source>
        <translation>Namensattribute</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_password_title</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_delay_title</source>
        <translation>Verzögerung zwischen zwei Abfragen (in Millisekunden)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_timeout_title</source>
        <translation>Zeitlimit (in Sekunden)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_base_title</source>
        <translation>Suchbasis (darf nicht leer sein)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_filter_title</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_server_url_title</source>
        <translation>Server-URL (darf nicht leer sein)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_attributes_title</source>
        <translation>SIP-Attribute</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_domain_title</source>
        <translation>SIP-Domain</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Fügen Sie Ihre LDAP-Server hinzu, um sie über die Suchleiste durchsuchen zu können.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_success_toast</source>
        <translation>Der LDAP-Server wurde gespeichert</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>LDAP-Server</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_use_tls_title</source>
        <translation>TLS verwenden</translation>
    </message>
</context>
<context>
    <name>utils</name>
    <message>
        <source>codec_install</source>
        <translation>Codec-Installation</translation>
    </message>
    <message>
        <source>download_codec</source>
        <translation>Codec %1 (%2) herunterladen?</translation>
    </message>
    <message>
        <source>loading_popup_codec_install_progress</source>
        <translation>Download läuft…</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>information_popup_codec_install_success_text</source>
        <translation>Der Codec wurde erfolgreich installiert.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_codec_install_error_text</source>
        <translation>Der Codec konnte nicht installiert werden.</translation>
    </message>
    <message>
        <source>information_popup_codec_save_error_text</source>
        <translation>Der Codec konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>information_popup_codec_download_error_text</source>
        <translation>Der Codec konnte nicht heruntergeladen werden.</translation>
    </message>
</context>
<context>
    <name>FriendCore</name>
    <message>
        <source>sip_address</source>
        <translation>SIP-Adresse</translation>
    </message>
    <message>
        <source>device_id</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_invalid_address_message</source>
        <translation>Ungültige Adresse</translation>
    </message>
    <message>
        <source>information_popup_contact_not_saved_message</source>
        <translation>Der Kontakt konnte nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>MagicSearchList</name>
    <message>
        <source>device_id</source>
        <translation>Telefon</translation>
    </message>
</context>
<context>
    <name>Contact</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_voicemail_address_undefined_message</source>
        <translation>Die Voicemail-URI ist nicht definiert.</translation>
    </message>
    <message>
        <source>account_settings_name_accessible_name</source>
        <translation>Kontoeinstellungen von %1</translation>
    </message>
</context>
<context>
    <name>Presence</name>
    <message>
        <source>contact_presence_reset_status</source>
        <translation>Status zurücksetzen</translation>
    </message>
    <message>
        <source>contact_presence_custom_status</source>
        <translation>Individueller Status</translation>
    </message>
    <message>
        <source>contact_presence_button_set_custom_status</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>contact_presence_button_edit_custom_status</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>contact_presence_button_delete_custom_status</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>PresenceSetCustomStatus</name>
    <message>
        <source>contact_presence_button_set_custom_status_title</source>
        <translation>Eine individuelle Statusnachricht setzen</translation>
    </message>
    <message>
        <source>contact_presence_button_save_custom_status</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>ChatAudioContent</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_voice_message_error_message</source>
        <translation>Sprachnachricht konnte nicht erstellt werden: Fehler im Rekorder</translation>
    </message>
</context>
<context>
    <name>ChatMessage</name>
    <message>
        <source>chat_message_forwarded</source>
        <translation>Weitergeleitet</translation>
    </message>
    <message>
        <source>chat_message_remote_replied_to</source>
        <translation>%1 hat %2 geantwortet</translation>
    </message>
    <message>
        <source>chat_message_remote_replied</source>
        <translation>%1 hat geantwortet auf</translation>
    </message>
    <message>
        <source>chat_message_user_replied_to</source>
        <translation>Sie haben %1 geantwortet</translation>
    </message>
    <message>
        <source>chat_message_user_replied</source>
        <translation>Sie haben geantwortet</translation>
    </message>
    <message>
        <source>chat_message_send_again</source>
        <translation>Erneut senden</translation>
    </message>
    <message>
        <source>chat_message_reception_info</source>
        <translation>Empfangsinfo</translation>
    </message>
    <message>
        <source>chat_message_reply</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>chat_message_copy_selection</source>
        <translation>Auswahl kopieren</translation>
    </message>
    <message>
        <source>chat_message_copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>chat_message_forward</source>
        <translation>Weiterleiten</translation>
    </message>
    <message>
        <source>chat_message_delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_title</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_toast</source>
        <translation>in der Zwischenablage</translation>
    </message>
</context>
<context>
    <name>ContactListItem</name>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Partager</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_error</source>
        <translation>VCard-Erstellung fehlgeschlagen</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_title</source>
        <translation>VCard erstellt</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_success</source>
        <translation>VCard in %1 gespeichert</translation>
    </message>
    <message>
        <source>contact_sharing_email_title</source>
        <translation>Kontakt teilen</translation>
    </message>
</context>
<context>
    <name>DetailLayout</name>
    <message>
        <source>more_info_accessible_name</source>
        <translation>Mehr Infos %1</translation>
    </message>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Verkleinern %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Vergrößern %1</translation>
    </message>
</context>
<context>
    <name>ContactListView</name>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Verkleinern %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Vergrößern %1</translation>
    </message>
</context>
<context>
    <name>AllContactListView</name>
    <message>
        <source>car_favorites_contacts_title</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>generic_address_picker_contacts_list_title</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>generic_address_picker_suggestions_list_title</source>
        <translation>Vorschläge</translation>
    </message>
</context>
<context>
    <name>CallsWindow</name>
    <message>
        <source>call_action_change_conference_layout</source>
        <translation>Layout ändern</translation>
    </message>
    <message>
        <source>call_action_change_layout</source>
        <translation>Layout ändern</translation>
    </message>
    <message>
        <source>call_action_end_call</source>
        <translation>Anruf beenden</translation>
    </message>
    <message>
        <source>call_action_full_screen</source>
        <translation>Vollbildmodus</translation>
    </message>
    <message>
        <source>call_action_go_to_calls_list</source>
        <translation>Anrufliste</translation>
    </message>
    <message>
        <source>call_action_go_to_settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>call_action_pause_call</source>
        <translation>Anruf halten</translation>
    </message>
    <message>
        <source>call_action_record</source>
        <translation>Anruf aufzeichnen</translation>
    </message>
    <message>
        <source>call_action_resume_call</source>
        <translation>Anruf fortsetzen</translation>
    </message>
    <message>
        <source>call_action_show_dialer</source>
        <translation>Wähltastatur</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>Neuer Anruf</translation>
    </message>
    <message>
        <source>call_action_start_new_call_hint</source>
        <translation>Neuen Anruf starten</translation>
    </message>
    <message>
        <source>call_action_stop_recording</source>
        <translation>Aufzeichnung beenden</translation>
    </message>
    <message>
        <source>call_action_transfer_call</source>
        <translation>Anruf weiterleiten</translation>
    </message>
    <message>
        <source>call_activate_microphone</source>
        <translation>Mikrofon einschalten</translation>
    </message>
    <message>
        <source>call_activate_speaker_hint</source>
        <translation>Lautsprecher einschalten</translation>
    </message>
    <message>
        <source>call_activate_video_hint</source>
        <translation>Video einschalten</translation>
    </message>
    <message>
        <source>call_can_be_trusted_toast</source>
        <translation>Gerät vertrauenswürdig</translation>
    </message>
    <message>
        <source>call_close_window_dialog_message</source>
        <translation>Das Fenster wird geschlossen. Dadurch werden alle laufenden Anrufe beendet.</translation>
    </message>
    <message>
        <source>call_close_window_dialog_title</source>
        <translation>Alle laufenden Anrufe beenden?</translation>
    </message>
    <message>
        <source>call_deactivate_microphone</source>
        <translation>Mikrofon stummschalten</translation>
    </message>
    <message>
        <source>call_deactivate_speaker_hint</source>
        <translation>Lautsprecher stummschalten</translation>
    </message>
    <message>
        <source>call_deactivate_video_hint</source>
        <translation>Video ausschalten</translation>
    </message>
    <message>
        <source>call_dir</source>
        <translation>%1 Anruf</translation>
    </message>
    <message>
        <source>call_display_call_list_hint</source>
        <translation>Anrufliste anzeigen</translation>
    </message>
    <message>
        <source>call_encryption_title</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>call_ended</source>
        <translation>Anruf beendet</translation>
    </message>
    <message>
        <source>call_more_options_hint</source>
        <translation>Weitere Optionen…</translation>
    </message>
    <message>
        <source>call_not_encrypted</source>
        <translation>Unverschlüsselter Anruf</translation>
    </message>
    <message>
        <source>call_open_chat_hint</source>
        <translation>Unterhaltung öffnen…</translation>
    </message>
    <message>
        <source>call_paused</source>
        <translation>Anruf gehalten</translation>
    </message>
    <message>
        <source>call_paused_by_remote</source>
        <translation>Anruf von der Gegenseite gehalten</translation>
    </message>
    <message>
        <source>call_remote_recording</source>
        <translation>%1 zeichnet den Anruf auf</translation>
    </message>
    <message>
        <source>call_srtp_point_to_point_encrypted</source>
        <translation>Punkt-zu-Punkt-verschlüsselter Anruf</translation>
    </message>
    <message>
        <source>call_stats_title</source>
        <translation>Statistiken</translation>
    </message>
    <message>
        <source>call_stop_recording</source>
        <translation>Aufzeichnung stoppen</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_message</source>
        <translation>Sie sind dabei, %1 an %2 weiterzuleiten.</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_tittle</source>
        <translation>Weiterleitung bestätigen</translation>
    </message>
    <message>
        <source>call_transfer_current_call_title</source>
        <translation>%1 weiterleiten an…</translation>
    </message>
    <message>
        <source>call_transfer_failed_toast</source>
        <translation>Weiterleitung fehlgeschlagen</translation>
    </message>
    <message>
        <source>call_transfer_in_progress_toast</source>
        <translation>Weiterleitung läuft, bitte warten</translation>
    </message>
    <message>
        <source>call_user_is_recording</source>
        <translation>Sie zeichnen den Anruf auf</translation>
    </message>
    <message>
        <source>call_waiting_for_encryption_info</source>
        <translation>Warten auf Verschlüsselung</translation>
    </message>
    <message>
        <source>call_zrtp_end_to_end_encrypted</source>
        <translation>Ende-zu-Ende-verschlüsselter Anruf</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_required</source>
        <translation>Bestätigung erforderlich</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>conference_action_screen_sharing</source>
        <translation>Bildschirm teilen</translation>
    </message>
    <message>
        <source>conference_error_empty_uri</source>
        <translation>Das Meeting konnte wegen eines Adressfehlers nicht starten.</translation>
    </message>
    <message>
        <source>conference_paused</source>
        <translation>Meeting gehalten</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>open_statistic_panel_accessible_name</source>
        <translation>Statistikbereich öffnen</translation>
    </message>
    <message>
        <source>stop_recording_accessible_name</source>
        <translation>Aufzeichnung stoppen</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>call_action_merge_calls</source>
        <translation>Alle Anrufe zusammenführen</translation>
    </message>
    <message>
        <source>conference_participants_list_title</source>
        <translation>Teilnehmer (%1)</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Teilnehmer hinzufügen</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Meeting-Link teilen</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Der Meeting-Link wurde in die Zwischenablage kopiert</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 ausgewählter Teilnehmer</numerusform>
            <numerusform>%1 ausgewählte Teilnehmer</numerusform>
        </translation>
    </message>
    <message>
        <source>conference_user_is_sharing_screen</source>
        <translation>Sie teilen Ihren Bildschirm</translation>
    </message>
    <message>
        <source>conference_user_is_recording</source>
        <translation>Sie zeichnen die Besprechung auf</translation>
    </message>
    <message>
        <source>conference_remote_is_recording</source>
        <translation>Jemand zeichnet die Besprechung auf</translation>
    </message>
    <message>
        <source>call_stop_screen_sharing</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>stop_screen_sharing_accessible_name</source>
        <translation>Bildschirmfreigabe beenden</translation>
    </message>
    <message>
        <source>call_share_screen_hint</source>
        <translation>Bildschirm teilen…</translation>
    </message>
    <message>
        <source>call_manage_participants_hint</source>
        <translation>Teilnehmer verwalten</translation>
    </message>
    <message>
        <source>call_rise_hand_hint</source>
        <translation>Hand heben</translation>
    </message>
    <message>
        <source>call_send_reaction_hint</source>
        <translation>Reaktion senden</translation>
    </message>
</context>
<context>
    <name>ContactPage</name>
    <message>
        <source>contacts_add</source>
        <translation>Kontakt hinzufügen</translation>
    </message>
    <message>
        <source>contacts_list_empty</source>
        <translation>Derzeit keine Kontakte</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>Derzeit keine Kontakte</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Kein Ergebnis…</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>create_contact_accessible_name</source>
        <translation>Neuen Kontakt erstellen</translation>
    </message>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Kontakt suchen</translation>
    </message>
    <message>
        <source>contact_new_title</source>
        <translation>Neuer Kontakt</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>contact_edit_title</source>
        <translation>Kontakt bearbeiten</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>contact_dialog_delete_title</source>
        <translation>%1 löschen?</translation>
    </message>
    <message>
        <source>contact_dialog_delete_message</source>
        <translation>Dieser Kontakt wird dauerhaft gelöscht.</translation>
    </message>
    <message>
        <source>contact_deleted_toast</source>
        <translation>Kontakt gelöscht</translation>
    </message>
    <message>
        <source>contact_deleted_message</source>
        <translation>%1 wurde gelöscht</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_title</source>
        <translation>Vertrauensstufe erhöhen</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_message</source>
        <translation>Um die Vertrauensstufe zu erhöhen, müssen Sie die Geräte des Kontakts anrufen und einen Code bestätigen. Sie rufen gleich „%1“ an. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>popup_do_not_show_again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>dialog_call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_title</source>
        <translation>Vertrauensstufe</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_message</source>
        <translation>Überprüfen Sie die Geräte Ihres Kontakts, um sicher zu sein, dass Ihre Kommunikation sicher und unverfälscht ist. Sind alle Geräte überprüft, ist die höchste Vertrauensstufe erreicht.</translation>
    </message>
    <message>
        <source>dialog_ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>contact_call_action</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>contact_details_numbers_and_addresses_title</source>
        <translation>Kontaktdaten</translation>
    </message>
    <message>
        <source>call_adress_accessible_name</source>
        <translation>Adresse %1 anrufen</translation>
    </message>
    <message>
        <source>contact_details_company_name</source>
        <translation>Unternehmen:</translation>
    </message>
    <message>
        <source>contact_details_job_title</source>
        <translation>Beruf:</translation>
    </message>
    <message>
        <source>contact_details_trust_title</source>
        <translation>Vertrauen</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_title</source>
        <translation>Vertrauensstufe - Überprüfte Geräte</translation>
    </message>
    <message>
        <source>contact_details_no_device_found</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>contact_device_without_name</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
    <message>
        <source>contact_make_call_check_device_trust</source>
        <translation>Überprüfen</translation>
    </message>
    <message>
        <source>verify_device_accessible_name</source>
        <translation>Gerät %1 überprüfen</translation>
    </message>
    <message>
        <source>contact_details_actions_title</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>contact_details_share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Kontakt löschen</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>contact_details_share_error_mesage</source>
        <translation>VCard-Erstellung fehlgeschlagen</translation>
    </message>
    <message>
        <source>contact_details_share_success_title</source>
        <translation>VCard erstellt</translation>
    </message>
    <message>
        <source>contact_details_share_success_mesage</source>
        <translation>VCard wurde in %1 gespeichert</translation>
    </message>
    <message>
        <source>contact_details_share_email_title</source>
        <translation>Kontakt teilen</translation>
    </message>
    <message>
        <source>contact_not_deleted_message</source>
        <translation>%1 konnte nicht gelöscht werden</translation>
    </message>
    <message>
        <source>contact_not_deleted_reason_message</source>
        <translation>%1 konnte nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>contact_deletion_waiting_message</source>
        <translation>%1 wird gelöscht, sobald der Adressbuch-Server es annimmt: %2</translation>
    </message>
</context>
<context>
    <name>ContactEdition</name>
    <message>
        <source>contact_editor_title</source>
        <translation>Kontakt bearbeiten</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Schließe %1</translation>
    </message>
    <message>
        <source>contact_editor_dialog_cancel_change_message</source>
        <translation>Änderungen werden verworfen. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>contact_editor_add_image_label</source>
        <translation>Bild hinzufügen</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>edit_contact_image_accessible_name</source>
        <translation>Kontaktbild bearbeiten</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>delete_contact_image_accessible_name</source>
        <translation>Kontaktbild löschen</translation>
    </message>
    <message>
        <source>contact_editor_first_name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>contact_editor_last_name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>contact_editor_company</source>
        <translation>Unternehmen</translation>
    </message>
    <message>
        <source>contact_editor_job_title</source>
        <translation>Beruf</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>SIP-Adresse</translation>
    </message>
    <message>
        <source>sip_address_number_accessible_name</source>
        <translation>SIP-Adressen-Nummer %1</translation>
    </message>
    <message>
        <source>remove_sip_address_accessible_name</source>
        <translation>Lösche SIP-Adresse %1</translation>
    </message>
    <message>
        <source>new_sip_address_accessible_name</source>
        <translation>Neue SIP Adresse</translation>
    </message>
    <message>
        <source>phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>phone_number_number_accessible_name</source>
        <translation>Telefonnummer %1</translation>
    </message>
    <message>
        <source>remove_phone_number_accessible_name</source>
        <translation>Lösche Telefonnummer %1</translation>
    </message>
    <message>
        <source>new_phone_number_accessible_name</source>
        <translation>Neue Telefonnummer</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_first_name_or_company_not_filled</source>
        <translation>Bitte geben Sie einen Vornamen oder einen Firmennamen ein</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_address_or_number_not_filled</source>
        <translation>Bitte geben Sie eine SIP-Adresse oder Telefonnummer ein</translation>
    </message>
</context>
<context>
    <name>PresenceNoteLayout</name>
    <message>
        <source>contact_presence_note_title</source>
        <translation>Benutzerdefinierte Nachricht</translation>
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
        <translation>Teilnehmer hinzufügen</translation>
    </message>
</context>
<context>
    <name>PopupButton</name>
    <message>
        <source>open_popup_panel_accessible_name</source>
        <translation>Menü %1 öffnen</translation>
    </message>
    <message>
        <source>close_popup_panel_accessible_name</source>
        <translation>Menü %1 schließen</translation>
    </message>
</context>
<context>
    <name>CreationFormLayout</name>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Kontakt suchen</translation>
    </message>
</context>
<context>
    <name>GroupCreationFormLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>group_start_dialog_subject_hint</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>required</source>
        <translation>Erforderlich</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>open_dialer_acccessibility_label</source>
        <translation>Wähltastatur öffnen</translation>
    </message>
    <message>
        <source>clear_text_input_acccessibility_label</source>
        <translation>Eingabe löschen</translation>
    </message>
</context>
<context>
    <name>CallHistoryLayout</name>
    <message>
        <source>contact_call_action</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Videoanruf</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Meeting beitreten</translation>
    </message>
</context>
<context>
    <name>CallLayout</name>
    <message>
        <source>call_ended_by_remote</source>
        <translation>Ihr Gesprächspartner hat den Anruf beendet</translation>
    </message>
    <message>
        <source>call_ended_by_user</source>
        <translation>Sie haben den Anruf beendet</translation>
    </message>
    <message>
        <source>meeting_event_conference_destroyed</source>
        <translation>Sie haben das Meeting verlassen</translation>
    </message>
    <message>
        <source>conference_call_empty</source>
        <translation>Warten auf weitere Teilnehmer…</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Link teilen</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Der Meeting-Link wurde in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>CallListView</name>
    <message>
        <source>call</source>
        <translation>Anruf</translation>
    </message>
    <message>
        <source>end_call_name_accessible_name</source>
        <translation>Anruf %1 beenden</translation>
    </message>
    <message>
        <source>meeting</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>ongoing_call_or_meeting</source>
        <translation>%1 läuft</translation>
    </message>
    <message>
        <source>pause_call_name_accessible_name</source>
        <translation>Anruf %1 halten</translation>
    </message>
    <message>
        <source>paused_call_or_meeting</source>
        <translation>%1 gehalten</translation>
    </message>
    <message>
        <source>resume_call_name_accessible_name</source>
        <translation>Anruf %1 fortsetzen</translation>
    </message>
    <message>
        <source>transfer_call_name_accessible_name</source>
        <translation>Anruf an %1 weiterleiten</translation>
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
    <name>EncryptionSettings</name>
    <message>
        <source>call_stats_media_encryption</source>
        <translation>Medienverschlüsselung: %1</translation>
    </message>
    <message>
        <source>call_stats_media_encryption_title</source>
        <translation>Verschlüsselung:</translation>
    </message>
    <message>
        <source>call_stats_zrtp_auth_tag_algo</source>
        <translation>Authentifizierungsalgorithmus: %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_cipher_algo</source>
        <translation>Verschlüsselungsalgorithmus: %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_hash_algo</source>
        <translation>Hash-Algorithmus: %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_key_agreement_algo</source>
        <translation>Schlüsselaustauschalgorithmus: %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_sas_algo</source>
        <translation>SAS-Algorithmus: %1</translation>
    </message>
    <message>
        <source>call_zrtp_validation_button_label</source>
        <translation>Verschlüsselung bestätigen</translation>
    </message>
</context>
<context>
    <name>ScreencastSettings</name>
    <message>
        <source>screencast_settings_all_screen_label</source>
        <translation>Ganzer Bildschirm</translation>
    </message>
    <message>
        <source>screencast_settings_choose_window_text</source>
        <translation>Bitte wählen Sie den Bildschirm oder das Fenster, das Sie mit den anderen Teilnehmern teilen möchten.</translation>
    </message>
    <message>
        <source>screencast_settings_one_window_label</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>screencast_settings_screen</source>
        <translation>Bildschirm %1</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Sticker</name>
    <message>
        <source>conference_participant_joining_text</source>
        <translation>tritt bei…</translation>
    </message>
    <message>
        <source>conference_participant_paused_text</source>
        <translation>Gehalten</translation>
    </message>
</context>
<context>
    <name>WaitingRoom</name>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>meeting_waiting_room_join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_subtitle</source>
        <translation>Sie treten dem Meeting in wenigen Augenblicken bei…</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_title</source>
        <translation>Verbindung zum Meeting</translation>
    </message>
    <message>
        <source>meeting_waiting_room_title</source>
        <translation>Beitreten:</translation>
    </message>
</context>
<context>
    <name>CallPage</name>
    <message>
        <source>history_call_start_title</source>
        <translation>Neuer Anruf</translation>
    </message>
    <message>
        <source>call_history_empty_title</source>
        <translation>Leerer Anrufverlauf</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_title</source>
        <translation>Anrufverlauf löschen?</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_message</source>
        <translation>Der Anrufverlauf wird endgültig gelöscht.</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_title</source>
        <translation>Anrufverlauf löschen?</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_message</source>
        <translation>Der Anrufverlauf mit diesem Kontakt wird endgültig gelöscht.</translation>
    </message>
    <message>
        <source>call_history_call_list_title</source>
        <translation>Anrufe</translation>
    </message>
    <message>
        <source>call_history_list_options_accessible_name</source>
        <translation>Optionen des Anrufverlaufs</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>create_new_call_accessible_name</source>
        <translation>Neuen Anruf erstellen</translation>
    </message>
    <message>
        <source>call_search_in_history</source>
        <translation>Anruf suchen</translation>
    </message>
    <message>
        <source>call_forward_to_address_info</source>
        <translation>Anrufe weiterleiten an: </translation>
    </message>
    <message>
        <source>call_forward_to_address_info_voicemail</source>
        <translation>Mailbox</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Kein Ergebnis gefunden…</translation>
    </message>
    <message>
        <source>history_list_empty_history</source>
        <translation>Kein Anruf im Verlauf</translation>
    </message>
    <message>
        <source>return_to_call_history_accessible_name</source>
        <translation>Zurück zum Anrufverlauf</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>Neuer Anruf</translation>
    </message>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Gruppenanruf</translation>
    </message>
    <message>
        <source>call_action_start_group_call</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>group_call_error_must_have_name</source>
        <translation>Der Anruf braucht einen Namen</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>Sie sind nicht verbunden</translation>
    </message>
</context>
<context>
    <name>CallDetailPane</name>
    <message>
        <source>call_history_options_accessible_name</source>
        <translation>Optionen des Anrufverlaufs</translation>
    </message>
    <message>
        <source>menu_see_existing_contact</source>
        <translation>Kontakt anzeigen</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Zu Kontakten hinzufügen</translation>
    </message>
    <message>
        <source>menu_copy_sip_address</source>
        <translation>SIP-Adresse kopieren</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_toast</source>
        <translation>SIP-Adresse kopiert</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_message</source>
        <translation>Die Adresse wurde in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>sip_address_copy_to_clipboard_error</source>
        <translation>Fehler beim Kopieren der Adresse</translation>
    </message>
</context>
<context>
    <name>CallDetailRow</name>
    <message>
        <source>notification_missed_call_title</source>
        <translation>Verpasster Anruf</translation>
    </message>
    <message>
        <source>call_outgoing</source>
        <translation>Ausgehender Anruf</translation>
    </message>
    <message>
        <source>call_audio_incoming</source>
        <translation>Eingehender Anruf</translation>
    </message>
</context>
<context>
    <name>CallHistoryListView</name>
    <message>
        <source>call_name_accessible_button</source>
        <translation>%1 anrufen</translation>
    </message>
</context>
<context>
    <name>ChatListView</name>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 schreibt…</translation>
    </message>
    <message>
        <source>chat_message_draft_sending_text</source>
        <translation>Entwurf : %1</translation>
    </message>
    <message>
        <source>chat_room_mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>chat_room_unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>chat_room_mark_as_read</source>
        <translation>Als gelesen markieren</translation>
    </message>
    <message>
        <source>chat_room_leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>chat_room_delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_title</source>
        <translation>Unterhaltung verlassen ?</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_message</source>
        <translation>Sie können in dieser Unterhaltung keine Nachrichten mehr senden oder empfangen. Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_title</source>
        <translation>Unterhaltung löschen ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_message</source>
        <translation>Diese Unterhaltung und alle ihre Nachrichten werden gelöscht. Möchten Sie fortfahren ?</translation>
    </message>
</context>
<context>
    <name>NewCallForm</name>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Gruppenanruf</translation>
    </message>
    <message>
        <source>call_transfer_active_calls_label</source>
        <translation>Laufender Anruf</translation>
    </message>
</context>
<context>
    <name>CallSettingsPanel</name>
    <message>
        <source>close_name_panel_accessible_button</source>
        <translation>Bereich %1 schließen</translation>
    </message>
</context>
<context>
    <name>ChangeLayoutForm</name>
    <message>
        <source>conference_layout_grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Aktiver Sprecher</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Nur Audio</translation>
    </message>
</context>
<context>
    <name>MultimediaSettings</name>
    <message>
        <source>multimedia_settings_ringer_title</source>
        <translation>Klingelton - Eingehende Anrufe</translation>
    </message>
    <message>
        <source>multimedia_settings_speaker_title</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>multimedia_settings_microphone_title</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>multimedia_settings_camera_title</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>choose_something_accessible_name</source>
        <translation>%1 wählen</translation>
    </message>
    <message>
        <source>device_volume_accessible_name</source>
        <translation>Lautstärke %1</translation>
    </message>
</context>
<context>
    <name>AddParticipantsForm</name>
    <message>
        <source>search_bar_search_contacts_placeholder</source>
        <translation>Kontakte suchen</translation>
    </message>
    <message numerus="yes">
        <source>add_participant_selected_count</source>
        <translation>
            <numerusform>%1 ausgewählter Teilnehmer</numerusform>
            <numerusform>%1 ausgewählte Teilnehmer</numerusform>
        </translation>
    </message>
    <message>
        <source>remove_participant_accessible_name</source>
        <translation>Teilnehmer %1 entfernen</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Kein Ergebnis gefunden…</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>Noch kein Kontakt</translation>
    </message>
</context>
<context>
    <name>AccountListView</name>
    <message>
        <source>add_an_account</source>
        <translation>Konto hinzufügen</translation>
    </message>
</context>
<context>
    <name>MessageImdnStatusInfos</name>
    <message>
        <source>message_details_status_title</source>
        <translation>Nachrichtenstatus</translation>
    </message>
</context>
<context>
    <name>MessageReactionsInfos</name>
    <message>
        <source>message_details_reactions_title</source>
        <translation>Reaktionen</translation>
    </message>
    <message>
        <source>click_to_delete_reaction_info</source>
        <translation>Zum Löschen klicken</translation>
    </message>
</context>
<context>
    <name>MessageSharedFilesInfos</name>
    <message>
        <source>no_shared_medias</source>
        <translation>Keine Medien</translation>
    </message>
    <message>
        <source>no_shared_documents</source>
        <translation>Kein Dokument</translation>
    </message>
</context>
<context>
    <name>AddressChooserPopup</name>
    <message>
        <source>contact_dialog_pick_phone_number_or_sip_address_title</source>
        <translation>Nummer oder SIP-Adresse wählen</translation>
    </message>
</context>
<context>
    <name>CoreModel</name>
    <message>
        <source>fetching_config_empty_path_failure_error_message</source>
        <translation>Der Dateipfad zum Abrufen der Konfiguration konnte nicht ermittelt werden</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>help_title</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>help_about_title</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Datenschutzrichtlinie</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_subtitle</source>
        <translation>Welche Informationen %1 erfasst und verwendet</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_check_for_update_button_label</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>help_about_contribute_translations_title</source>
        <translation>Zur Übersetzung von %1 beitragen</translation>
    </message>
    <message>
        <source>help_troubleshooting_title</source>
        <translation>Fehlerbehebung</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <source>username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 erforderlich</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Bitte einen Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Bitte ein Passwort eingeben</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>assistant_forgotten_password</source>
        <translation>Passwort vergessen?</translation>
    </message>
</context>
<context>
    <name>LoginLayout</name>
    <message>
        <source>help_about_title</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Datenschutzrichtlinie</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_link</source>
        <translation>Unsere Datenschutzrichtlinie ansehen</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_about_licence_title</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>help_about_copyright_title</source>
        <translation>Urheberrecht</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>MainLayout</name>
    <message>
        <source>call_banner_meeting_in_progress</source>
        <translation>Besprechung läuft: </translation>
    </message>
    <message>
        <source>call_banner_call_in_progress</source>
        <translation>Anruf läuft: </translation>
    </message>
    <message>
        <source>call_banner_generic</source>
        <translation>Anruf läuft</translation>
    </message>
    <message>
        <source>bottom_navigation_calls_label</source>
        <translation>Anrufe</translation>
    </message>
    <message>
        <source>open_calls_page_accessible_name</source>
        <translation>Anrufseite öffnen</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>open_contacts_page_accessible_name</source>
        <translation>Kontaktseite öffnen</translation>
    </message>
    <message>
        <source>bottom_navigation_conversations_label</source>
        <translation>Unterhaltungen</translation>
    </message>
    <message>
        <source>open_conversations_page_accessible_name</source>
        <translation>Unterhaltungsseite öffnen</translation>
    </message>
    <message>
        <source>bottom_navigation_meetings_label</source>
        <translation>Besprechungen</translation>
    </message>
    <message>
        <source>open_contact_page_accessible_name</source>
        <translation>Besprechungsseite öffnen</translation>
    </message>
</context>
<context>
    <name>MainTopBar</name>
    <message>
        <source>searchbar_placeholder_text</source>
        <translation>Kontakt suchen, %1 anrufen</translation>
    </message>
    <message>
        <source>searchbar_placeholder_text_chat_feature_enabled</source>
        <translation>oder Nachricht senden …</translation>
    </message>
    <message>
        <source>do_not_disturb_accessible_name</source>
        <translation>Nicht stören</translation>
    </message>
    <message>
        <source>contact_presence_status_disable_do_not_disturb</source>
        <translation>„Nicht stören“ ausschalten</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>no_voicemail_uri_error_message</source>
        <translation>Die URI der Mailbox ist nicht festgelegt.</translation>
    </message>
    <message>
        <source>account_list_accessible_name</source>
        <translation>Kontenliste</translation>
    </message>
    <message>
        <source>application_options_accessible_name</source>
        <translation>Anwendungsoptionen</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>contact_presence_status_enable_do_not_disturb</source>
        <translation>„Nicht stören“ einschalten</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>help_title</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>help_quit_title</source>
        <translation>Anwendung beenden</translation>
    </message>
    <message>
        <source>quit_app_question</source>
        <translation>%1 beenden?</translation>
    </message>
    <message>
        <source>drawer_menu_add_account</source>
        <translation>Konto hinzufügen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>information_popup_connexion_succeed_title</source>
        <translation>Verbindung hergestellt</translation>
    </message>
    <message>
        <source>information_popup_connexion_succeed_message</source>
        <translation>Sie sind im Modus %1 angemeldet</translation>
    </message>
    <message>
        <source>interoperable</source>
        <translation>interoperabel</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_title</source>
        <translation>Anruf weitergeleitet</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_message</source>
        <translation>Ihr Gesprächspartner wurde an den gewählten Kontakt weitergeleitet</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Die Änderungen wurden gespeichert</translation>
    </message>
    <message>
        <source>oidc_connection_waiting_message</source>
        <translation>Anmeldung per Single Sign-on auf der Webseite …</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>captcha_validation_loading_message</source>
        <translation>Bitte das Captcha auf der Webseite bestätigen</translation>
    </message>
    <message>
        <source>assistant_register_error_title</source>
        <translation>Fehler beim Erstellen</translation>
    </message>
    <message>
        <source>assistant_register_success_title</source>
        <translation>Konto erstellt</translation>
    </message>
    <message>
        <source>assistant_register_success_message</source>
        <translation>Das Konto wurde erstellt. Sie können sich jetzt anmelden.</translation>
    </message>
    <message>
        <source>assistant_register_error_code</source>
        <translation>Fehler im Bestätigungscode</translation>
    </message>
</context>
<context>
    <name>PhoneNumberInput</name>
    <message>
        <source>prefix_phone_number_accessible_name</source>
        <translation>Vorwahl %1</translation>
    </message>
    <message>
        <source>number_phone_number_accessible_name</source>
        <translation>Nummer %1</translation>
    </message>
</context>
<context>
    <name>RegisterCheckingPage</name>
    <message>
        <source>email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>confirm_register_title</source>
        <translation>Registrierung | Bestätigen Sie Ihre %1</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_explanation</source>
        <translation>Wir haben Ihnen einen Bestätigungscode an Ihre %1 %2 gesendet&lt;br&gt; Bitte geben Sie ihn unten ein</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_did_not_receive_code</source>
        <translation>Keinen Code erhalten?</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code</source>
        <translation>Code erneut senden</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code_error</source>
        <translation>Der Code konnte nicht erneut gesendet werden</translation>
    </message>
</context>
<context>
    <name>RegisterPage</name>
    <message>
        <source>assistant_account_create_missing_username_error</source>
        <translation>Bitte einen Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_password_error</source>
        <translation>Bitte ein Passwort eingeben</translation>
    </message>
    <message>
        <source>assistant_account_create_confirm_password_error</source>
        <translation>Die Passwörter stimmen nicht überein</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_number_error</source>
        <translation>Bitte eine Telefonnummer eingeben</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_email_error</source>
        <translation>Bitte eine E-Mail-Adresse eingeben</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>assistant_already_have_an_account</source>
        <translation>Sie haben bereits ein Konto?</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>assistant_account_register_with_phone_number</source>
        <translation>Mit einer Telefonnummer registrieren</translation>
    </message>
    <message>
        <source>assistant_account_register_with_email</source>
        <translation>Mit einer E-Mail-Adresse registrieren</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 erforderlich</translation>
    </message>
    <message>
        <source>domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>assistant_account_register_password_confirmation</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>assistant_dialog_cgu_and_privacy_policy_message</source>
        <translation>Ich akzeptiere die %1 und die %2</translation>
    </message>
    <message>
        <source>assistant_dialog_general_terms_label</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>assistant_dialog_privacy_policy_label</source>
        <translation>Datenschutzrichtlinie</translation>
    </message>
    <message>
        <source>assistant_account_create</source>
        <translation>Erstellen</translation>
    </message>
</context>
<context>
    <name>SIPLoginPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>SIP-Konto eines Drittanbieters</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>Noch kein Konto?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</source>
        <translation>Einige Funktionen wie Gruppenunterhaltungen, Videokonferenzen usw. erfordern ein %1-Konto.

Diese Funktionen werden ausgeblendet, wenn Sie ein SIP-Konto eines Drittanbieters verwenden.

Um sie in einem kommerziellen Projekt zu aktivieren, kontaktieren Sie uns bitte.</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_create_parlovox_account</source>
        <translation>Ein parlovox-Konto erstellen</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_warning_ok</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 erforderlich</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>sip_address_domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Bitte einen Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Bitte ein Passwort eingeben</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_domain</source>
        <translation>Bitte eine Domain eingeben</translation>
    </message>
    <message>
        <source>login_advanced_parameters_label</source>
        <translation>Erweiterte Einstellungen</translation>
    </message>
    <message>
        <source>login_id</source>
        <translation>Authentifizierungs-ID (falls abweichend)</translation>
    </message>
    <message>
        <source>login_registrar_uri</source>
        <translation>Registrar-URI</translation>
    </message>
    <message>
        <source>login_proxy_server_url</source>
        <translation>URI des ausgehenden SIP-Proxys</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>Ist dieses Feld ausgefüllt, wird der ausgehende Proxy automatisch aktiviert. Lassen Sie es leer, um ihn zu deaktivieren.</translation>
    </message>
</context>
<context>
    <name>SecurityModePage</name>
    <message>
        <source>manage_account_choose_mode_title</source>
        <translation>Wählen Sie Ihren Modus</translation>
    </message>
    <message>
        <source>manage_account_choose_mode_message</source>
        <translation>Sie können den Modus später ändern.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_title</source>
        <translation>Ende-zu-Ende-Verschlüsselung</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_summary</source>
        <translation>Dieser Modus garantiert die Vertraulichkeit all Ihrer Kommunikation. Unsere Ende-zu-Ende-Verschlüsselung sorgt für höchste Sicherheit all Ihrer Kommunikation.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_title</source>
        <translation>Interoperabel</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_summary</source>
        <translation>Dieser Modus bietet Ihnen alle Funktionen von Parlovox und bleibt dabei mit jedem anderen SIP-Dienst interoperabel.</translation>
    </message>
    <message>
        <source>dialog_continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>welcome_page_title</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>welcome_page_subtitle</source>
        <translation>bei %1</translation>
    </message>
    <message>
        <source>welcome_carousel_skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>welcome_page_1_message</source>
        <translation>Eine sichere und offene Anwendung &lt;br&gt;für Ihre &lt;b&gt;Anrufe&lt;/b&gt;, &lt;b&gt;Nachrichten&lt;/b&gt; und &lt;b&gt;Besprechungen&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_2_title</source>
        <translation>Sicher</translation>
    </message>
    <message>
        <source>welcome_page_2_message</source>
        <translation>Ihre Kommunikation ist durch &lt;br&gt;&lt;b&gt;Ende-zu-Ende-Verschlüsselung&lt;/b&gt; geschützt.</translation>
    </message>
    <message>
        <source>welcome_page_3_title</source>
        <translation>Open Source</translation>
    </message>
    <message>
        <source>welcome_page_3_message</source>
        <translation>Eine &lt;b&gt;offene&lt;/b&gt; Anwendung und ein &lt;b&gt;kostenloser&lt;/b&gt; &lt;br&gt;Dienst für alle.</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Los geht's</translation>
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
    <name>ChatMessageContentCore</name>
    <message>
        <source>info_popup_error_titile</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>download_file_default_error</source>
        <translation>Fehler beim Herunterladen der Datei %1</translation>
    </message>
    <message>
        <source>popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>popup_open_file_error_does_not_exist_message</source>
        <translation>Die Datei konnte nicht geöffnet werden: unbekannter Pfad %1</translation>
    </message>
</context>
<context>
    <name>ConferenceInfoCore</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>information_popup_disconnected_account_message</source>
        <translation>Ihr Konto ist nicht verbunden</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentList</name>
    <message>
        <source>popup_error_title</source>
        <translation>Fehler beim Hinzufügen der Datei</translation>
    </message>
    <message>
        <source>popup_error_path_does_not_exist_message</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>popup_error_nb_files_not_found_message</source>
        <translation>%1 Dateien wurden nicht gefunden</translation>
    </message>
    <message>
        <source>popup_error_not_a_file_message</source>
        <translation>`%1` ist keine Datei, die gesendet werden kann.</translation>
    </message>
    <message>
        <source>popup_error_nb_not_files_message</source>
        <translation>%1 Elemente sind keine Dateien, die gesendet werden können.</translation>
    </message>
    <message numerus="yes">
        <source>popup_error_max_files_count_message</source>
        <translation>
            <numerusform>Sie können höchstens 12 Dateien auf einmal senden. %n Datei wurde ausgelassen</numerusform>
            <numerusform>Sie können höchstens 12 Dateien auf einmal senden. %n Dateien wurden ausgelassen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>popup_error_file_too_big_message</source>
        <translation>
            <numerusform>%n Datei wurde ausgelassen, da sie die Höchstgröße überschreitet. (Grenze=%2)</numerusform>
            <numerusform>%n Dateien wurden ausgelassen, da sie die Höchstgröße überschreiten. (Grenze=%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>popup_error_unsupported_file_message</source>
        <translation>Kein unterstützter MIME-Typ für: `%1`.</translation>
    </message>
    <message>
        <source>popup_error_unsupported_files_message</source>
        <translation>Kein unterstützter MIME-Typ für %1 Dateien.</translation>
    </message>
</context>
<context>
    <name>ConversationInfos</name>
    <message>
        <source>group_infos_participants</source>
        <translation>Teilnehmer (%1)</translation>
    </message>
    <message>
        <source>one_one_infos_call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>one_one_infos_unmute</source>
        <translation>Stummschaltung aufheben</translation>
    </message>
    <message>
        <source>one_one_infos_mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>group_infos_meeting</source>
        <translation>Besprechung planen</translation>
    </message>
    <message>
        <source>one_one_infos_open_contact</source>
        <translation>Kontakt anzeigen</translation>
    </message>
    <message>
        <source>one_one_infos_create_contact</source>
        <translation>Kontakt erstellen</translation>
    </message>
    <message>
        <source>group_infos_media_docs</source>
        <translation>Medien &amp; Dokumente</translation>
    </message>
    <message>
        <source>group_infos_shared_medias</source>
        <translation>Geteilte Medien</translation>
    </message>
    <message>
        <source>group_infos_shared_docs</source>
        <translation>Geteilte Dokumente</translation>
    </message>
    <message>
        <source>group_infos_other_actions</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>group_infos_ephemerals</source>
        <translation>Selbstlöschende Nachrichten: </translation>
    </message>
    <message>
        <source>group_infos_enable_ephemerals</source>
        <translation>Selbstlöschende Nachrichten aktivieren</translation>
    </message>
    <message>
        <source>group_infos_leave_room</source>
        <translation>Unterhaltung verlassen</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_title</source>
        <translation>Unterhaltung verlassen?</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_message</source>
        <translation>Alle Nachrichten werden aus der Unterhaltung entfernt. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>group_infos_delete_history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_title</source>
        <translation>Verlauf löschen?</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_message</source>
        <translation>Alle Nachrichten werden aus der Unterhaltung entfernt. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>one_one_infos_ephemerals</source>
        <translation>Selbstlöschende Nachrichten: </translation>
    </message>
    <message>
        <source>one_one_infos_enable_ephemerals</source>
        <translation>Selbstlöschende Nachrichten aktivieren</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_title</source>
        <translation>Verlauf löschen?</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_message</source>
        <translation>Alle Nachrichten werden aus der Unterhaltung entfernt. Möchten Sie fortfahren?</translation>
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
        <translation>Kontakt anzeigen</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Zu Kontakten hinzufügen</translation>
    </message>
    <message>
        <source>group_infos_remove_admin_rights</source>
        <translation>Administratorrechte entziehen</translation>
    </message>
    <message>
        <source>group_infos_give_admin_rights</source>
        <translation>Administratorrechte erteilen</translation>
    </message>
    <message>
        <source>group_infos_copy_sip_address</source>
        <translation>SIP-Adresse kopieren</translation>
    </message>
    <message>
        <source>group_infos_remove_participant</source>
        <translation>Teilnehmer entfernen</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_title</source>
        <translation>Teilnehmer entfernen?</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_message</source>
        <translation>Der Teilnehmer wird aus der Unterhaltung entfernt.</translation>
    </message>
    <message>
        <source>group_infos_manage_participants_title</source>
        <translation>Teilnehmer verwalten</translation>
    </message>
</context>
<context>
    <name>ManageParticipants</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_error_message</source>
        <translation>Fehler beim Festlegen der Teilnehmer!</translation>
    </message>
    <message>
        <source>info_popup_success_title</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_updated_message</source>
        <translation>Teilnehmer aktualisiert</translation>
    </message>
    <message>
        <source>group_infos_manage_participants</source>
        <translation>Teilnehmer</translation>
    </message>
    <message>
        <source>apply_button_text</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>EphemeralSettings</name>
    <message>
        <source>one_minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>one_hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>one_day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>one_week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>custom</source>
        <translation>Benutzerdefiniert: </translation>
    </message>
    <message>
        <source>title</source>
        <translation>Selbstlöschende Nachrichten</translation>
    </message>
    <message>
        <source>explanations</source>
        <translation>Wenn Sie selbstlöschende Nachrichten in dieser Unterhaltung aktivieren, werden gesendete Nachrichten nach der festgelegten Zeit automatisch gelöscht.</translation>
    </message>
</context>
<context>
    <name>ChatDroppableTextArea</name>
    <message>
        <source>chat_view_send_area_placeholder_text</source>
        <translation>Schreiben Sie etwas…</translation>
    </message>
    <message>
        <source>cannot_record_while_in_call_tooltip</source>
        <translation>Während eines Anrufs kann keine Nachricht aufgenommen werden</translation>
    </message>
</context>
<context>
    <name>ChatPage</name>
    <message>
        <source>chat_start_title</source>
        <translation>Neue Unterhaltung</translation>
    </message>
    <message>
        <source>chat_empty_title</source>
        <translation>Keine Unterhaltung</translation>
    </message>
    <message>
        <source>chat_list_title</source>
        <translation>Unterhaltungen</translation>
    </message>
    <message>
        <source>menu_mark_all_as_read</source>
        <translation>Alle als gelesen markieren</translation>
    </message>
    <message>
        <source>chat_search_in_history</source>
        <translation>Unterhaltung suchen</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Kein Ergebnis…</translation>
    </message>
    <message>
        <source>chat_list_empty_history</source>
        <translation>Keine Unterhaltung im Verlauf</translation>
    </message>
    <message>
        <source>chat_action_start_new_chat</source>
        <translation>Neue Unterhaltung</translation>
    </message>
    <message>
        <source>loading_popup_chatroom_creation_pending_message</source>
        <translation>Die Unterhaltung wird erstellt...</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>info_popup_chatroom_creation_failed</source>
        <translation>Die Unterhaltung konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>chat_action_start_group_chat</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>group_chat_error_must_have_name</source>
        <translation>Die Gruppe braucht einen Namen</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>group_chat_error_no_participant</source>
        <translation>Bitte wählen Sie mindestens einen Teilnehmer</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>Sie sind nicht verbunden</translation>
    </message>
    <message>
        <source>chat_creation_in_progress</source>
        <translation>Die Unterhaltung wird erstellt…</translation>
    </message>
    <message>
        <source>information_popup_chat_creation_failed_message</source>
        <translation>Erstellen fehlgeschlagen</translation>
    </message>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>Neue Gruppe</translation>
    </message>
</context>
<context>
    <name>NewChatForm</name>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>Neue Gruppe</translation>
    </message>
</context>
<context>
    <name>SelectedChatView</name>
    <message>
        <source>chat_view_group_call_toast_message</source>
        <translation>Gruppenanruf starten?</translation>
    </message>
    <message>
        <source>reply_to_label</source>
        <translation>Antwort an %1</translation>
    </message>
    <message>
        <source>shared_medias_title</source>
        <translation>Geteilte Medien</translation>
    </message>
    <message>
        <source>shared_documents_title</source>
        <translation>Geteilte Dokumente</translation>
    </message>
    <message>
        <source>forward_to_title</source>
        <translation>Weiterleiten an…</translation>
    </message>
    <message>
        <source>conversations_title</source>
        <translation>Unterhaltungen</translation>
    </message>
</context>
</TS>
