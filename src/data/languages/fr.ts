<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
    <message>
        <source>message_state_idle</source>
        <translation>inactif</translation>
    </message>
    <message>
        <source>message_state_in_progress</source>
        <translation>envoi en cours</translation>
    </message>
    <message>
        <source>message_state_delivered</source>
        <translation>envoyé</translation>
    </message>
    <message>
        <source>message_state_not_delivered</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>message_state_file_transfer_error</source>
        <translation>impossible de récupérer le fichier sur le serveur</translation>
    </message>
    <message>
        <source>message_state_file_transfer_done</source>
        <translation>transfert de fichier terminé avec succès</translation>
    </message>
    <message>
        <source>message_state_delivered_to_user</source>
        <translation>reçu</translation>
    </message>
    <message>
        <source>message_state_displayed</source>
        <translation>lu</translation>
    </message>
    <message>
        <source>message_state_file_transfer__in_progress</source>
        <translation>transfert de fichier en cours</translation>
    </message>
    <message>
        <source>message_state_pending_delivery</source>
        <translation>en attente d'envoi</translation>
    </message>
    <message>
        <source>message_state_file_transfer_cancelling</source>
        <translation>transfert de fichier annulé</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Intervenant actif</translation>
    </message>
    <message>
        <source>conference_layout_grid</source>
        <translation>Mosaïque</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio uniquement</translation>
    </message>
    <message>
        <source>media_encryption_none</source>
        <translation>Aucun</translation>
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
        <translation>Sortant</translation>
    </message>
    <message>
        <source>incoming</source>
        <translation>Entrant</translation>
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
        <translation>Albanie</translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation>Algérie</translation>
    </message>
    <message>
        <source>AmericanSamoa</source>
        <translation>Samoa américaines</translation>
    </message>
    <message>
        <source>Andorra</source>
        <translation>Andorre</translation>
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
        <translation>Antigua-et-Barbuda</translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation>Argentine</translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation>Arménie</translation>
    </message>
    <message>
        <source>Aruba</source>
        <translation>Aruba</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>Australie</translation>
    </message>
    <message>
        <source>Austria</source>
        <translation>Autriche</translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation>Azerbaïdjan</translation>
    </message>
    <message>
        <source>Bahamas</source>
        <translation>Bahamas</translation>
    </message>
    <message>
        <source>Bahrain</source>
        <translation>Bahreïn</translation>
    </message>
    <message>
        <source>Bangladesh</source>
        <translation>Bangladesh</translation>
    </message>
    <message>
        <source>Barbados</source>
        <translation>Barbade</translation>
    </message>
    <message>
        <source>Belarus</source>
        <translation>Biélorussie</translation>
    </message>
    <message>
        <source>Belgium</source>
        <translation>Belgique</translation>
    </message>
    <message>
        <source>Belize</source>
        <translation>Belize</translation>
    </message>
    <message>
        <source>Benin</source>
        <translation>Bénin</translation>
    </message>
    <message>
        <source>Bermuda</source>
        <translation>Bermudes</translation>
    </message>
    <message>
        <source>Bhutan</source>
        <translation>Bhoutan</translation>
    </message>
    <message>
        <source>Bolivia</source>
        <translation>Bolivie</translation>
    </message>
    <message>
        <source>BosniaAndHerzegowina</source>
        <translation>Bosnie-Herzégovine</translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation>Botswana</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>Brésil</translation>
    </message>
    <message>
        <source>Brunei</source>
        <translation>Brunei</translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation>Bulgarie</translation>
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
        <translation>Cambodge</translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation>Cameroun</translation>
    </message>
    <message>
        <source>Canada</source>
        <translation>Canada</translation>
    </message>
    <message>
        <source>CapeVerde</source>
        <translation>Cap-Vert</translation>
    </message>
    <message>
        <source>CaymanIslands</source>
        <translation>Îles Caïmans</translation>
    </message>
    <message>
        <source>CentralAfricanRepublic</source>
        <translation>République centrafricaine</translation>
    </message>
    <message>
        <source>Chad</source>
        <translation>Tchad</translation>
    </message>
    <message>
        <source>Chile</source>
        <translation>Chili</translation>
    </message>
    <message>
        <source>China</source>
        <translation>Chine</translation>
    </message>
    <message>
        <source>Colombia</source>
        <translation>Colombie</translation>
    </message>
    <message>
        <source>Comoros</source>
        <translation>Comores</translation>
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
        <translation>Îles Cook</translation>
    </message>
    <message>
        <source>CostaRica</source>
        <translation>Costa Rica</translation>
    </message>
    <message>
        <source>Croatia</source>
        <translation>Croatie</translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation>Cuba</translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation>Chypre</translation>
    </message>
    <message>
        <source>CzechRepublic</source>
        <translation>Tchéquie</translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation>Danemark</translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation>Djibouti</translation>
    </message>
    <message>
        <source>Dominica</source>
        <translation>Dominique</translation>
    </message>
    <message>
        <source>DominicanRepublic</source>
        <translation>République dominicaine</translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation>Équateur</translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation>Égypte</translation>
    </message>
    <message>
        <source>ElSalvador</source>
        <translation>Salvador</translation>
    </message>
    <message>
        <source>EquatorialGuinea</source>
        <translation>Guinée équatoriale</translation>
    </message>
    <message>
        <source>Eritrea</source>
        <translation>Érythrée</translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation>Estonie</translation>
    </message>
    <message>
        <source>Swaziland</source>
        <translation>Eswatini</translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation>Éthiopie</translation>
    </message>
    <message>
        <source>FalklandIslands</source>
        <translation>Îles Malouines</translation>
    </message>
    <message>
        <source>FaroeIslands</source>
        <translation>Îles Féroé</translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation>Fidji</translation>
    </message>
    <message>
        <source>Finland</source>
        <translation>Finlande</translation>
    </message>
    <message>
        <source>France</source>
        <translation>France</translation>
    </message>
    <message>
        <source>FrenchGuiana</source>
        <translation>Guyane française</translation>
    </message>
    <message>
        <source>FrenchPolynesia</source>
        <translation>Polynésie française</translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation>Gabon</translation>
    </message>
    <message>
        <source>Gambia</source>
        <translation>Gambie</translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation>Géorgie</translation>
    </message>
    <message>
        <source>Germany</source>
        <translation>Allemagne</translation>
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
        <translation>Grèce</translation>
    </message>
    <message>
        <source>Greenland</source>
        <translation>Groenland</translation>
    </message>
    <message>
        <source>Grenada</source>
        <translation>Grenade</translation>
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
        <translation>Guinée-Bissau</translation>
    </message>
    <message>
        <source>Guinea</source>
        <translation>Guinée</translation>
    </message>
    <message>
        <source>Guyana</source>
        <translation>Guyana</translation>
    </message>
    <message>
        <source>Haiti</source>
        <translation>Haïti</translation>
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
        <translation>Hongrie</translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation>Islande</translation>
    </message>
    <message>
        <source>India</source>
        <translation>Inde</translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation>Indonésie</translation>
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
        <translation>Irlande</translation>
    </message>
    <message>
        <source>Israel</source>
        <translation>Israël</translation>
    </message>
    <message>
        <source>Italy</source>
        <translation>Italie</translation>
    </message>
    <message>
        <source>IvoryCoast</source>
        <translation>Côte d’Ivoire</translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation>Jamaïque</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>Japon</translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation>Jordanie</translation>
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
        <translation>Koweït</translation>
    </message>
    <message>
        <source>Kyrgyzstan</source>
        <translation>Kirghizstan</translation>
    </message>
    <message>
        <source>Laos</source>
        <translation>Laos</translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation>Lettonie</translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation>Liban</translation>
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
        <translation>Libye</translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation>Liechtenstein</translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation>Lituanie</translation>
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
        <translation>Macédoine du Nord</translation>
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
        <translation>Malaisie</translation>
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
        <translation>Malte</translation>
    </message>
    <message>
        <source>MarshallIslands</source>
        <translation>Îles Marshall</translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation>Martinique</translation>
    </message>
    <message>
        <source>Mauritania</source>
        <translation>Mauritanie</translation>
    </message>
    <message>
        <source>Mauritius</source>
        <translation>Maurice</translation>
    </message>
    <message>
        <source>Mayotte</source>
        <translation>Mayotte</translation>
    </message>
    <message>
        <source>Mexico</source>
        <translation>Mexique</translation>
    </message>
    <message>
        <source>Micronesia</source>
        <translation>Micronésie</translation>
    </message>
    <message>
        <source>Moldova</source>
        <translation>Moldavie</translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation>Monaco</translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation>Mongolie</translation>
    </message>
    <message>
        <source>Montenegro</source>
        <translation>Monténégro</translation>
    </message>
    <message>
        <source>Montserrat</source>
        <translation>Montserrat</translation>
    </message>
    <message>
        <source>Morocco</source>
        <translation>Maroc</translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation>Mozambique</translation>
    </message>
    <message>
        <source>Myanmar</source>
        <translation>Myanmar (Birmanie)</translation>
    </message>
    <message>
        <source>Namibia</source>
        <translation>Namibie</translation>
    </message>
    <message>
        <source>NauruCountry</source>
        <translation>Nauru</translation>
    </message>
    <message>
        <source>Nepal</source>
        <translation>Népal</translation>
    </message>
    <message>
        <source>Netherlands</source>
        <translation>Pays-Bas</translation>
    </message>
    <message>
        <source>NewCaledonia</source>
        <translation>Nouvelle-Calédonie</translation>
    </message>
    <message>
        <source>NewZealand</source>
        <translation>Nouvelle-Zélande</translation>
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
        <translation>Île Norfolk</translation>
    </message>
    <message>
        <source>NorthernMarianaIslands</source>
        <translation>Îles Mariannes du Nord</translation>
    </message>
    <message>
        <source>DemocraticRepublicOfKorea</source>
        <translation>Corée du Nord</translation>
    </message>
    <message>
        <source>Norway</source>
        <translation>Norvège</translation>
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
        <translation>Palaos</translation>
    </message>
    <message>
        <source>PalestinianTerritories</source>
        <translation>Territoires palestiniens</translation>
    </message>
    <message>
        <source>Panama</source>
        <translation>Panama</translation>
    </message>
    <message>
        <source>PapuaNewGuinea</source>
        <translation>Papouasie-Nouvelle-Guinée</translation>
    </message>
    <message>
        <source>Paraguay</source>
        <translation>Paraguay</translation>
    </message>
    <message>
        <source>Peru</source>
        <translation>Pérou</translation>
    </message>
    <message>
        <source>Philippines</source>
        <translation>Philippines</translation>
    </message>
    <message>
        <source>Poland</source>
        <translation>Pologne</translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation>Portugal</translation>
    </message>
    <message>
        <source>PuertoRico</source>
        <translation>Porto Rico</translation>
    </message>
    <message>
        <source>Qatar</source>
        <translation>Qatar</translation>
    </message>
    <message>
        <source>Reunion</source>
        <translation>La Réunion</translation>
    </message>
    <message>
        <source>Romania</source>
        <translation>Roumanie</translation>
    </message>
    <message>
        <source>RussianFederation</source>
        <translation>Russie</translation>
    </message>
    <message>
        <source>Rwanda</source>
        <translation>Rwanda</translation>
    </message>
    <message>
        <source>SaintHelena</source>
        <translation>Sainte-Hélène</translation>
    </message>
    <message>
        <source>SaintKittsAndNevis</source>
        <translation>Saint-Christophe-et-Niévès</translation>
    </message>
    <message>
        <source>SaintLucia</source>
        <translation>Sainte-Lucie</translation>
    </message>
    <message>
        <source>SaintPierreAndMiquelon</source>
        <translation>Saint-Pierre-et-Miquelon</translation>
    </message>
    <message>
        <source>SaintVincentAndTheGrenadines</source>
        <translation>Saint-Vincent-et-les Grenadines</translation>
    </message>
    <message>
        <source>Samoa</source>
        <translation>Samoa</translation>
    </message>
    <message>
        <source>SanMarino</source>
        <translation>Saint-Marin</translation>
    </message>
    <message>
        <source>SaoTomeAndPrincipe</source>
        <translation>Sao Tomé-et-Principe</translation>
    </message>
    <message>
        <source>SaudiArabia</source>
        <translation>Arabie saoudite</translation>
    </message>
    <message>
        <source>Senegal</source>
        <translation>Sénégal</translation>
    </message>
    <message>
        <source>Serbia</source>
        <translation>Serbie</translation>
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
        <translation>Singapour</translation>
    </message>
    <message>
        <source>Slovakia</source>
        <translation>Slovaquie</translation>
    </message>
    <message>
        <source>Slovenia</source>
        <translation>Slovénie</translation>
    </message>
    <message>
        <source>SolomonIslands</source>
        <translation>Îles Salomon</translation>
    </message>
    <message>
        <source>Somalia</source>
        <translation>Somalie</translation>
    </message>
    <message>
        <source>SouthAfrica</source>
        <translation>Afrique du Sud</translation>
    </message>
    <message>
        <source>RepublicOfKorea</source>
        <translation>Corée du Sud</translation>
    </message>
    <message>
        <source>Spain</source>
        <translation>Espagne</translation>
    </message>
    <message>
        <source>SriLanka</source>
        <translation>Sri Lanka</translation>
    </message>
    <message>
        <source>Sudan</source>
        <translation>Soudan</translation>
    </message>
    <message>
        <source>Suriname</source>
        <translation>Suriname</translation>
    </message>
    <message>
        <source>Sweden</source>
        <translation>Suède</translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation>Suisse</translation>
    </message>
    <message>
        <source>Syria</source>
        <translation>Syrie</translation>
    </message>
    <message>
        <source>Taiwan</source>
        <translation>Taïwan</translation>
    </message>
    <message>
        <source>Tajikistan</source>
        <translation>Tadjikistan</translation>
    </message>
    <message>
        <source>Tanzania</source>
        <translation>Tanzanie</translation>
    </message>
    <message>
        <source>Thailand</source>
        <translation>Thaïlande</translation>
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
        <translation>Trinité-et-Tobago</translation>
    </message>
    <message>
        <source>Tunisia</source>
        <translation>Tunisie</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>Turquie</translation>
    </message>
    <message>
        <source>Turkmenistan</source>
        <translation>Turkménistan</translation>
    </message>
    <message>
        <source>TurksAndCaicosIslands</source>
        <translation>Îles Turques-et-Caïques</translation>
    </message>
    <message>
        <source>Tuvalu</source>
        <translation>Tuvalu</translation>
    </message>
    <message>
        <source>Uganda</source>
        <translation>Ouganda</translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation>Ukraine</translation>
    </message>
    <message>
        <source>UnitedArabEmirates</source>
        <translation>Émirats arabes unis</translation>
    </message>
    <message>
        <source>UnitedKingdom</source>
        <translation>Royaume-Uni</translation>
    </message>
    <message>
        <source>UnitedStates</source>
        <translation>États-Unis</translation>
    </message>
    <message>
        <source>Uruguay</source>
        <translation>Uruguay</translation>
    </message>
    <message>
        <source>Uzbekistan</source>
        <translation>Ouzbékistan</translation>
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
        <translation>Viêt Nam</translation>
    </message>
    <message>
        <source>WallisAndFutunaIslands</source>
        <translation>Wallis-et-Futuna</translation>
    </message>
    <message>
        <source>Yemen</source>
        <translation>Yémen</translation>
    </message>
    <message>
        <source>Zambia</source>
        <translation>Zambie</translation>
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
    <name>ProvisioningManager</name>
    <message>
        <source>remote_provisioning_dialog</source>
        <translation>Voulez-vous télécharger et appliquer la configuration distante depuis cette adresse ?</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_configuration_failed_message</source>
        <translation>La configuration distante a échoué : %1</translation>
    </message>
    <message>
        <source>configuration_error_detail</source>
        <translation>injoignable</translation>
    </message>
    <message>
        <source>link_end_call_dialog</source>
        <translation>Un lien demande de terminer l’appel avec :</translation>
    </message>
    <message>
        <source>link_decline_call_dialog</source>
        <translation>Un lien demande de refuser l’appel de :</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>info_popup_new_version_download_label</source>
        <translation>Téléchargez-la !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_title</source>
        <translation>Nouvelle version disponible !</translation>
    </message>
    <message>
        <source>info_popup_new_version_available_message</source>
        <translation>Une nouvelle version (%1) est disponible à %2</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_error_checking_update</source>
        <translation>Une erreur est survenue lors de la recherche de mise à jour. Réessayez plus tard ou contactez le support.</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_title</source>
        <translation>À jour</translation>
    </message>
    <message>
        <source>info_popup_version_up_to_date_message</source>
        <translation>Votre version est à jour</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>quit_action</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>mark_all_read_action</source>
        <translation>Marquer tout comme lu</translation>
    </message>
    <message>
        <source>show_action</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>hide_action</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>check_for_update</source>
        <translation>Rechercher une mise à jour</translation>
    </message>
</context>
<context>
    <name>CoreEventHandler</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>CliModel</name>
    <message>
        <source>fetching_config_link_not_https_error_message</source>
        <translation>Une configuration venant d'un lien doit provenir d'une adresse sécurisée (https)</translation>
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
        <source>oidc_authentication_provider_error</source>
        <translation>Le fournisseur d'identité a refusé la connexion : %1</translation>
    </message>
    <message>
        <source>oidc_authentication_wrong_issuer_error</source>
        <translation>La configuration du fournisseur d'identité désigne un autre émetteur</translation>
    </message>
    <message>
        <source>oidc_authentication_no_id_token_error</source>
        <translation>Le fournisseur d&apos;identité n&apos;a pas envoyé de jeton d&apos;identité</translation>
    </message>
    <message>
        <source>oidc_authentication_id_token_error</source>
        <translation>Le jeton d'identité du fournisseur n'est pas valide</translation>
    </message>
    <message>
        <source>oidc_authentication_browser_page_received</source>
        <translation>Connexion reçue. Vous pouvez fermer cette page et revenir à %1.</translation>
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
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_chatroom_creation_error_message</source>
        <translation>Impossible de créer la conversation avec %1 !</translation>
    </message>
    <message>
        <source>chat_message_forward_error</source>
        <translation>Impossible de transférer un message invalide</translation>
    </message>
    <message>
        <source>chat_message_reply_error</source>
        <translation>Impossible de répondre à un message invalide</translation>
    </message>
    <message>
        <source>recorder_error</source>
        <translation>Erreur de l&apos;enregistreur</translation>
    </message>
    <message>
        <source>chat_error</source>
        <translation>Erreur dans la conversation</translation>
    </message>
    <message>
        <source>info_popup_forward_message_error</source>
        <translation>Impossible de transférer le message : %1</translation>
    </message>
    <message>
        <source>info_popup_reply_message_error</source>
        <translation>Impossible d&apos;envoyer la réponse : %1</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_error_message</source>
        <translation>Impossible d&apos;envoyer le message vocal : %1</translation>
    </message>
    <message>
        <source>info_popup_send_forward_message_error_message</source>
        <translation>Impossible de créer le message transféré</translation>
    </message>
    <message>
        <source>info_popup_send_reply_message_error_message</source>
        <translation>Impossible de créer la réponse</translation>
    </message>
    <message>
        <source>info_popup_send_voice_message_sending_error_message</source>
        <translation>Impossible de créer le message depuis l&apos;enregistrement</translation>
    </message>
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
    <message>
        <source>information_popup_call_not_created_message</source>
        <translation>L'appel n'a pas pu être créé</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_group_call_not_created_message</source>
        <translation>L'appel de groupe n'a pas pu être créé</translation>
    </message>
    <message>
        <source>open_link_confirmation_dialog</source>
        <translation>Ouvrir ce lien ?</translation>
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
        <source>assistant_no_service_configured</source>
        <translation>Aucun service de comptes n'est configuré : connectez-vous avec un compte SIP ou récupérez une configuration distante.</translation>
    </message>
    <message>
        <source>default_account_connection_state_error_toast</source>
        <translation>Erreur durant la connexion</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>Pas encore de compte ?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>S'inscrire</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>Compte SIP tiers</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning</source>
        <translation>Configuration distante</translation>
    </message>
    <message>
        <source>assistant_login_download_remote_config</source>
        <translation>Télécharger une configuration distante</translation>
    </message>
    <message>
        <source>assistant_login_remote_provisioning_url</source>
        <translation>Veuillez saisir le lien de configuration qui vous a été fourni :</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>validate</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>URL de configuration distante</translation>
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
<context>
    <name>ToolModel</name>
    <message>
        <source>call_error_uninterpretable_sip_address</source>
        <translation>L'adresse d'appel n'est pas une adresse SIP interprétable : %1</translation>
    </message>
    <message>
        <source>group_call_error_no_account</source>
        <translation>Aucun compte par défaut, impossible de créer un appel de groupe</translation>
    </message>
    <message>
        <source>unknown_audio_device_name</source>
        <translation>Nom de périphérique inconnu</translation>
    </message>
    <message>
        <source>group_call_error_creation</source>
        <translation>L'appel de groupe n'a pas pu être créé</translation>
    </message>
    <message>
        <source>group_call_error_participants_invite</source>
        <translation>Impossible d'inviter les participants à l'appel de groupe</translation>
    </message>
    <message>
        <source>conference_invitation</source>
        <translation>Invitation à une réunion</translation>
    </message>
    <message>
        <source>conference_invitation_updated</source>
        <translation>Modification de réunion</translation>
    </message>
    <message>
        <source>conference_invitation_cancelled</source>
        <translation>Annulation de réunion</translation>
    </message>
    <message>
        <source>voice_recording_duration</source>
        <translation>Message vocal (%1)</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentModel</name>
    <message>
        <source>download_error_object_doesnt_exist</source>
        <translation>Erreur interne : le message associé à ce contenu n'existe plus !</translation>
    </message>
    <message>
        <source>download_file_server_error</source>
        <translation>Erreur lors du téléchargement du contenu : %1</translation>
    </message>
    <message>
        <source>download_file_error_no_safe_file_path</source>
        <translation>Impossible de créer un chemin de fichier sûr pour : %1</translation>
    </message>
    <message>
        <source>download_file_error_file_transfer_unavailable</source>
        <translation>Ce fichier a déjà été téléchargé et n'est plus sur le serveur. Votre correspondant doit le renvoyer si vous voulez l'obtenir</translation>
    </message>
    <message>
        <source>download_file_error_null_name</source>
        <translation>Le contenu n'a pas de nom, impossible de le télécharger !</translation>
    </message>
    <message>
        <source>download_file_error_unable_to_download</source>
        <translation>Impossible de télécharger le fichier %1</translation>
    </message>
</context>
<context>
    <name>CallModel</name>
    <message>
        <source>call_error_no_response_toast</source>
        <translation>Pas de réponse</translation>
    </message>
    <message>
        <source>call_error_forbidden_resource_toast</source>
        <translation>403 : Ressource interdite</translation>
    </message>
    <message>
        <source>call_error_user_declined_toast</source>
        <translation>L&apos;utilisateur a refusé l&apos;appel</translation>
    </message>
    <message>
        <source>call_error_user_not_found_toast</source>
        <translation>L&apos;utilisateur n&apos;a pas été trouvé</translation>
    </message>
    <message>
        <source>call_error_not_answered_toast</source>
        <translation>Délai de la requête dépassé</translation>
    </message>
    <message>
        <source>call_error_user_busy_toast</source>
        <translation>L&apos;utilisateur est occupé</translation>
    </message>
    <message>
        <source>call_error_io_error_toast</source>
        <translation>Service indisponible ou erreur réseau</translation>
    </message>
    <message>
        <source>call_error_do_not_disturb_toast</source>
        <translation>L&apos;utilisateur ne peut pas être dérangé</translation>
    </message>
    <message>
        <source>call_error_incompatible_media_params_toast</source>
        <translation>L&apos;utilisateur ne peut pas accepter votre appel</translation>
    </message>
    <message>
        <source>call_error_temporarily_unavailable_toast</source>
        <translation>Temporairement indisponible</translation>
    </message>
    <message>
        <source>call_error_server_timeout_toast</source>
        <translation>Délai du serveur dépassé</translation>
    </message>
    <message>
        <source>call_error_gone_toast</source>
        <translation>N'est plus disponible</translation>
    </message>
</context>
<context>
    <name>CallCore</name>
    <message>
        <source>media_encryption_none</source>
        <translation>Aucun</translation>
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
        <translation>ZRTP post-quantique</translation>
    </message>
    <message>
        <source>media_encryption_dtls</source>
        <translation>DTLS</translation>
    </message>
    <message>
        <source>call_record_end_message</source>
        <translation>Enregistrement terminé</translation>
    </message>
    <message>
        <source>call_record_saved_in_file_message</source>
        <translation>L&apos;enregistrement a été sauvegardé dans le fichier : %1</translation>
    </message>
    <message>
        <source>call_stats_codec_label</source>
        <translation>Codec : %1 / %2 kHz</translation>
    </message>
    <message>
        <source>call_stats_bandwidth_label</source>
        <translation>Bande passante : %1 %2 kbits/s %3 %4 kbits/s</translation>
    </message>
    <message>
        <source>call_stats_loss_rate_label</source>
        <translation>Taux de perte : %1% %2%</translation>
    </message>
    <message>
        <source>call_stats_jitter_buffer_label</source>
        <translation>Tampon de gigue : %1 ms</translation>
    </message>
    <message>
        <source>call_stats_resolution_label</source>
        <translation>Résolution vidéo : %1 %2 %3 %4</translation>
    </message>
    <message>
        <source>call_stats_fps_label</source>
        <translation>IPS : %1 %2 %3 %4</translation>
    </message>
</context>
<context>
    <name>CallList</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_merge_calls_failed_message</source>
        <translation>Impossible de fusionner les appels !</translation>
    </message>
    <message>
        <source>remote_group_call</source>
        <translation>Appel de groupe distant</translation>
    </message>
    <message>
        <source>local_group_call</source>
        <translation>Appel de groupe local</translation>
    </message>
</context>
<context>
    <name>ChatCore</name>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>info_toast_deleted_message_history</source>
        <translation>L&apos;historique des messages a été supprimé</translation>
    </message>
    <message>
        <source>chat_message_not_sent_title</source>
        <translation>Message non envoyé</translation>
    </message>
    <message>
        <source>chat_message_not_made_error</source>
        <translation>La conversation n'a pas pu créer le message. Ce que vous avez écrit reste dans la zone de saisie.</translation>
    </message>
    <message>
        <source>chat_message_no_file_server_error</source>
        <translation>Aucun serveur de partage de fichiers n'est défini : les fichiers ne peuvent pas être envoyés. Ce que vous avez écrit et les fichiers restent dans la zone de saisie.</translation>
    </message>
</context>
<context>
    <name>ChatMessageCore</name>
    <message>
        <source>all_reactions_label</source>
        <translation>Réactions</translation>
    </message>
    <message>
        <source>info_toast_deleted_title</source>
        <translation>Supprimé</translation>
    </message>
    <message>
        <source>info_toast_deleted_message</source>
        <translation>Le message a été supprimé</translation>
    </message>
</context>
<context>
    <name>EventLogCore</name>
    <message>
        <source>conference_created_event</source>
        <translation>Vous avez rejoint le groupe</translation>
    </message>
    <message>
        <source>conference_created_terminated</source>
        <translation>Vous avez quitté le groupe</translation>
    </message>
    <message>
        <source>conference_participant_added_event</source>
        <translation>%1 a rejoint la conversation</translation>
    </message>
    <message>
        <source>conference_participant_removed_event</source>
        <translation>%1 n'est plus dans la conversation</translation>
    </message>
    <message>
        <source>conference_participant_set_admin_event</source>
        <translation>%1 est maintenant administrateur</translation>
    </message>
    <message>
        <source>conference_participant_unset_admin_event</source>
        <translation>%1 n'est plus administrateur</translation>
    </message>
    <message>
        <source>conference_subject_changed_event</source>
        <translation>Nouveau sujet : %1</translation>
    </message>
    <message>
        <source>conference_security_event</source>
        <translation>Niveau de sécurité dégradé par %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_lifetime_changed_event</source>
        <translation>Messages éphémères mis à jour
Expiration : %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_enabled_event</source>
        <translation>Messages éphémères activés
Expiration : %1</translation>
    </message>
    <message>
        <source>conference_ephemeral_message_disabled_event</source>
        <translation>Messages éphémères désactivés</translation>
    </message>
</context>
<context>
    <name>ChatMessagesListView</name>
    <message>
        <source>popup_info_find_message_title</source>
        <translation>Rechercher un message</translation>
    </message>
    <message>
        <source>info_popup_last_result_message</source>
        <translation>Dernier résultat atteint</translation>
    </message>
    <message>
        <source>info_popup_first_result_message</source>
        <translation>Premier résultat atteint</translation>
    </message>
    <message>
        <source>info_popup_no_result_message</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 est en train d&apos;écrire…</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_title</source>
        <translation>Conversation chiffrée de bout en bout</translation>
    </message>
    <message>
        <source>unencrypted_conversation_warning</source>
        <translation>Cette conversation n&apos;est pas chiffrée !</translation>
    </message>
    <message>
        <source>chat_message_list_encrypted_header_message</source>
        <translation>Les messages de cette conversation sont chiffrés de bout en bout.
Seul votre correspondant peut les déchiffrer.</translation>
    </message>
    <message>
        <source>chat_message_list_not_encrypted_header_message</source>
        <translation>Les messages ne sont pas chiffrés de bout en bout, 
 ne partagez aucune information sensible !</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>dialog_cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>LoadingPopup</name>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>AuthenticationDialog</name>
    <message>
        <source>account_settings_dialog_invalid_password_title</source>
        <translation>Authentification requise</translation>
    </message>
    <message>
        <source>account_settings_dialog_invalid_password_message</source>
        <translation>La connexion a échoué pour le compte %1. Vous pouvez saisir à nouveau votre mot de passe ou vérifier les paramètres du compte.</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
</context>
<context>
    <name>ZrtpAuthenticationDialog</name>
    <message>
        <source>call_dialog_zrtp_validate_trust_title</source>
        <translation>Vérification de sécurité</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_skip</source>
        <translation>Passer</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_warning_message</source>
        <translation>Pour garantir le chiffrement, nous devons authentifier à nouveau l'appareil de votre correspondant. Échangez vos codes :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_message</source>
        <translation>Pour garantir le chiffrement, nous devons authentifier l'appareil de votre correspondant. Veuillez échanger vos codes :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_local_code_label</source>
        <translation>Votre code :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_remote_code_label</source>
        <translation>Code correspondant :</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match_text</source>
        <translation>Le code fourni ne correspond pas.</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_security_alert_message</source>
        <translation>La confidentialité de votre appel peut être compromise !</translation>
    </message>
    <message>
        <source>call_dialog_zrtp_validate_trust_letters_do_not_match</source>
        <translation>Aucune correspondance</translation>
    </message>
    <message>
        <source>call_action_hang_up</source>
        <translation>Raccrocher</translation>
    </message>
</context>
<context>
    <name>NotificationReceivedCall</name>
    <message>
        <source>call_audio_incoming</source>
        <translation>Appel entrant</translation>
    </message>
    <message>
        <source>dialog_accept</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>dialog_deny</source>
        <translation>Refuser</translation>
    </message>
</context>
<context>
    <name>Notifier</name>
    <message>
        <source>new_call_alert_accessible_name</source>
        <translation>Nouvel appel de %1</translation>
    </message>
    <message>
        <source>new_message_alert_accessible_name</source>
        <translation>Nouveau message dans la conversation %1</translation>
    </message>
    <message>
        <source>new_voice_message</source>
        <translation>Message vocal reçu !</translation>
    </message>
    <message>
        <source>new_file_message</source>
        <translation>Fichier reçu !</translation>
    </message>
    <message>
        <source>new_conference_invitation</source>
        <translation>Invitation à une réunion reçue !</translation>
    </message>
    <message>
        <source>new_chat_room_message</source>
        <translation>Nouveau message reçu !</translation>
    </message>
    <message>
        <source>new_chat_room_messages</source>
        <translation>Nouveaux messages reçus !</translation>
    </message>
</context>
<context>
    <name>CallHistoryLayout</name>
    <message>
        <source>contact_call_action</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Appel vidéo</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Rejoindre la réunion</translation>
    </message>
</context>
<context>
    <name>CallLayout</name>
    <message>
        <source>call_ended_by_remote</source>
        <translation>Votre correspondant a mis fin à l'appel</translation>
    </message>
    <message>
        <source>call_ended_by_user</source>
        <translation>Vous avez mis fin à l'appel</translation>
    </message>
    <message>
        <source>meeting_event_conference_destroyed</source>
        <translation>Vous avez quitté la réunion</translation>
    </message>
    <message>
        <source>conference_call_empty</source>
        <translation>En attente d’autres participants…</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Partager le lien</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Le lien de la réunion a été copié dans le presse-papiers</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>CallListView</name>
    <message>
        <source>call</source>
        <translation>Appel</translation>
    </message>
    <message>
        <source>end_call_name_accessible_name</source>
        <translation>Terminer l'appel %1</translation>
    </message>
    <message>
        <source>meeting</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>ongoing_call_or_meeting</source>
        <translation>%1 en cours</translation>
    </message>
    <message>
        <source>pause_call_name_accessible_name</source>
        <translation>Mettre l'appel %1 en pause</translation>
    </message>
    <message>
        <source>paused_call_or_meeting</source>
        <translation>%1 en pause</translation>
    </message>
    <message>
        <source>resume_call_name_accessible_name</source>
        <translation>Reprendre l'appel %1</translation>
    </message>
    <message>
        <source>transfer_call_name_accessible_name</source>
        <translation>Transférer l'appel %1</translation>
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
        <translation>Vidéo</translation>
    </message>
</context>
<context>
    <name>CallsWindow</name>
    <message>
        <source>call_action_change_conference_layout</source>
        <translation>Modifier la disposition</translation>
    </message>
    <message>
        <source>call_action_change_layout</source>
        <translation>Modifier la disposition</translation>
    </message>
    <message>
        <source>call_action_end_call</source>
        <translation>Terminer l'appel</translation>
    </message>
    <message>
        <source>call_action_full_screen</source>
        <translation>Mode plein écran</translation>
    </message>
    <message>
        <source>call_action_go_to_calls_list</source>
        <translation>Liste d'appels</translation>
    </message>
    <message>
        <source>call_action_go_to_settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>call_action_pause_call</source>
        <translation>Mettre l'appel en pause</translation>
    </message>
    <message>
        <source>call_action_record</source>
        <translation>Enregistrer l'appel</translation>
    </message>
    <message>
        <source>call_action_resume_call</source>
        <translation>Reprendre l'appel</translation>
    </message>
    <message>
        <source>call_action_show_dialer</source>
        <translation>Pavé numérique</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>Nouvel appel</translation>
    </message>
    <message>
        <source>call_action_start_new_call_hint</source>
        <translation>Démarrer un nouvel appel</translation>
    </message>
    <message>
        <source>call_action_stop_recording</source>
        <translation>Terminer l'enregistrement</translation>
    </message>
    <message>
        <source>call_action_transfer_call</source>
        <translation>Transférer l'appel</translation>
    </message>
    <message>
        <source>call_activate_microphone</source>
        <translation>Activer le micro</translation>
    </message>
    <message>
        <source>call_activate_speaker_hint</source>
        <translation>Activer le son</translation>
    </message>
    <message>
        <source>call_activate_video_hint</source>
        <translation>Activer la vidéo</translation>
    </message>
    <message>
        <source>call_can_be_trusted_toast</source>
        <translation>Appareil de confiance</translation>
    </message>
    <message>
        <source>call_close_window_dialog_message</source>
        <translation>La fenêtre va être fermée. Cela mettra fin à tous les appels en cours.</translation>
    </message>
    <message>
        <source>call_close_window_dialog_title</source>
        <translation>Terminer tous les appels en cours ?</translation>
    </message>
    <message>
        <source>call_deactivate_microphone</source>
        <translation>Couper le micro</translation>
    </message>
    <message>
        <source>call_deactivate_speaker_hint</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>call_deactivate_video_hint</source>
        <translation>Désactiver la vidéo</translation>
    </message>
    <message>
        <source>call_dir</source>
        <translation>Appel %1</translation>
    </message>
    <message>
        <source>call_display_call_list_hint</source>
        <translation>Afficher la liste d'appels</translation>
    </message>
    <message>
        <source>call_encryption_title</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>call_ended</source>
        <translation>Appel terminé</translation>
    </message>
    <message>
        <source>call_more_options_hint</source>
        <translation>Plus d'options…</translation>
    </message>
    <message>
        <source>call_not_encrypted</source>
        <translation>Appel non chiffré</translation>
    </message>
    <message>
        <source>call_open_chat_hint</source>
        <translation>Ouvrir la conversation…</translation>
    </message>
    <message>
        <source>call_paused</source>
        <translation>Appel en pause</translation>
    </message>
    <message>
        <source>call_paused_by_remote</source>
        <translation>Appel mis en pause par votre correspondant</translation>
    </message>
    <message>
        <source>call_remote_recording</source>
        <translation>%1 enregistre l'appel</translation>
    </message>
    <message>
        <source>call_srtp_point_to_point_encrypted</source>
        <translation>Appel chiffré de point à point</translation>
    </message>
    <message>
        <source>call_stats_title</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>call_stop_recording</source>
        <translation>Arrêter l'enregistrement</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_message</source>
        <translation>Vous allez transférer %1 à %2.</translation>
    </message>
    <message>
        <source>call_transfer_confirm_dialog_tittle</source>
        <translation>Confirmer le transfert</translation>
    </message>
    <message>
        <source>call_transfer_current_call_title</source>
        <translation>Transférer %1 à…</translation>
    </message>
    <message>
        <source>call_transfer_failed_toast</source>
        <translation>Le transfert a échoué</translation>
    </message>
    <message>
        <source>call_transfer_in_progress_toast</source>
        <translation>Transfert en cours, veuillez patienter</translation>
    </message>
    <message>
        <source>call_user_is_recording</source>
        <translation>Vous enregistrez l'appel</translation>
    </message>
    <message>
        <source>call_waiting_for_encryption_info</source>
        <translation>En attente du chiffrement</translation>
    </message>
    <message>
        <source>call_zrtp_end_to_end_encrypted</source>
        <translation>Appel chiffré de bout en bout</translation>
    </message>
    <message>
        <source>call_zrtp_sas_validation_required</source>
        <translation>Validation nécessaire</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>conference_action_screen_sharing</source>
        <translation>Partager votre écran</translation>
    </message>
    <message>
        <source>conference_error_empty_uri</source>
        <translation>La réunion n'a pas pu démarrer à cause d'une erreur d'adresse.</translation>
    </message>
    <message>
        <source>conference_paused</source>
        <translation>Réunion en pause</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>open_statistic_panel_accessible_name</source>
        <translation>Ouvrir le panneau des statistiques</translation>
    </message>
    <message>
        <source>stop_recording_accessible_name</source>
        <translation>Arrêter l'enregistrement</translation>
    </message>
    <message>
        <source>add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>call_action_merge_calls</source>
        <translation>Fusionner tous les appels</translation>
    </message>
    <message>
        <source>conference_participants_list_title</source>
        <translation>Participants (%1)</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
    <message>
        <source>conference_share_link_title</source>
        <translation>Partager le lien de la réunion</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>information_popup_meeting_address_copied_to_clipboard</source>
        <translation>Le lien de la réunion a été copié dans le presse-papiers</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 participant sélectionné</numerusform>
            <numerusform>%1 participants sélectionnés</numerusform>
        </translation>
    </message>
    <message>
        <source>conference_user_is_sharing_screen</source>
        <translation>Vous partagez votre écran</translation>
    </message>
    <message>
        <source>conference_user_is_recording</source>
        <translation>Vous enregistrez la réunion</translation>
    </message>
    <message>
        <source>conference_remote_is_recording</source>
        <translation>Quelqu'un enregistre la réunion</translation>
    </message>
    <message>
        <source>call_stop_screen_sharing</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>stop_screen_sharing_accessible_name</source>
        <translation>Arrêter le partage d'écran</translation>
    </message>
    <message>
        <source>call_share_screen_hint</source>
        <translation>Partager l'écran…</translation>
    </message>
    <message>
        <source>call_manage_participants_hint</source>
        <translation>Gérer les participants</translation>
    </message>
    <message>
        <source>call_rise_hand_hint</source>
        <translation>Lever la main</translation>
    </message>
    <message>
        <source>call_send_reaction_hint</source>
        <translation>Envoyer une réaction</translation>
    </message>
</context>
<context>
    <name>EncryptionSettings</name>
    <message>
        <source>call_stats_media_encryption</source>
        <translation>Chiffrement du média : %1</translation>
    </message>
    <message>
        <source>call_stats_media_encryption_title</source>
        <translation>Chiffrement :</translation>
    </message>
    <message>
        <source>call_stats_zrtp_auth_tag_algo</source>
        <translation>Algorithme d'authentification : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_cipher_algo</source>
        <translation>Algorithme de chiffrement : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_hash_algo</source>
        <translation>Algorithme de hachage : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_key_agreement_algo</source>
        <translation>Algorithme d'accord de clé : %1</translation>
    </message>
    <message>
        <source>call_stats_zrtp_sas_algo</source>
        <translation>Algorithme SAS : %1</translation>
    </message>
    <message>
        <source>call_zrtp_validation_button_label</source>
        <translation>Validation du chiffrement</translation>
    </message>
</context>
<context>
    <name>ScreencastSettings</name>
    <message>
        <source>screencast_settings_all_screen_label</source>
        <translation>Écran entier</translation>
    </message>
    <message>
        <source>screencast_settings_choose_window_text</source>
        <translation>Veuillez choisir l'écran ou la fenêtre que vous souhaitez partager avec les autres participants.</translation>
    </message>
    <message>
        <source>screencast_settings_one_window_label</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>screencast_settings_screen</source>
        <translation>Écran %1</translation>
    </message>
    <message>
        <source>share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>Sticker</name>
    <message>
        <source>conference_participant_joining_text</source>
        <translation>connexion…</translation>
    </message>
    <message>
        <source>conference_participant_paused_text</source>
        <translation>En pause</translation>
    </message>
</context>
<context>
    <name>WaitingRoom</name>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>meeting_waiting_room_join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_subtitle</source>
        <translation>Vous allez rejoindre la réunion dans quelques instants...</translation>
    </message>
    <message>
        <source>meeting_waiting_room_joining_title</source>
        <translation>Connexion à la réunion</translation>
    </message>
    <message>
        <source>meeting_waiting_room_title</source>
        <translation>Rejoindre :</translation>
    </message>
</context>
<context>
    <name>DecoratedTextField</name>
    <message>
        <source>textfield_error_message_cannot_be_empty</source>
        <translation>ne peut pas être vide</translation>
    </message>
    <message>
        <source>textfield_error_message_unknown_format</source>
        <translation>Format inconnu</translation>
    </message>
</context>
<context>
    <name>TextField</name>
    <message>
        <source>show_accessible_name</source>
        <translation>Afficher %1</translation>
    </message>
    <message>
        <source>hide_accessible_name</source>
        <translation>Masquer %1</translation>
    </message>
    <message>
        <source>textfield_custom_button_accessible_name</source>
        <translation>Bouton %1 de %2</translation>
    </message>
</context>
<context>
    <name>SettingsMenuItem</name>
    <message>
        <source>setting_tab_accessible_name</source>
        <translation>Paramètres %1</translation>
    </message>
</context>
<context>
    <name>AccountSettingsPage</name>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>Vous avez des modifications non enregistrées. Si vous quittez cette page, elles seront perdues. Voulez-vous les enregistrer avant de continuer ?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>settings_general_title</source>
        <translation>Général</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>contact_editor_dialog_abort_confirmation_do_not_save</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>contact_editor_dialog_abort_confirmation_save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_message</source>
        <translation>Vous avez des modifications non enregistrées. Si vous quittez cette page, elles seront perdues. Voulez-vous les enregistrer avant de continuer ?</translation>
    </message>
    <message>
        <source>contact_editor_popup_abort_confirmation_title</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>settings_advanced_title</source>
        <translation>Paramètres avancés</translation>
    </message>
    <message>
        <source>settings_call_forward</source>
        <translation>Renvoi d'appel</translation>
    </message>
    <message>
        <source>settings_calls_title</source>
        <translation>Appels</translation>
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
        <translation>Réunions</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>AbstractSettingsLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>save_settings_accessible_name</source>
        <translation>Enregistrer les paramètres « %1 »</translation>
    </message>
</context>
<context>
    <name>AccountDeviceRow</name>
    <message>
        <source>device_last_updated_time_no_info</source>
        <translation>Aucune information</translation>
    </message>
    <message>
        <source>manage_account_device_last_connection</source>
        <translation>Dernière connexion :</translation>
    </message>
    <message>
        <source>manage_account_device_remove</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>AccountSettingsGeneralLayout</name>
    <message>
        <source>account_settings_sip_address_copied_error_message</source>
        <translation>Erreur lors de la copie de votre adresse SIP</translation>
    </message>
    <message>
        <source>account_settings_sip_address_copied_message</source>
        <translation>Votre adresse SIP a été copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>account_settings_sip_address_label</source>
        <translation>%1 :</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>manage_account_add_picture</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>manage_account_delete</source>
        <translation>Déconnecter mon compte</translation>
    </message>
    <message>
        <source>manage_account_delete_message</source>
        <translation>Votre compte sera retiré de ce client Quilbex7, mais vous resterez connecté sur vos autres clients</translation>
    </message>
    <message>
        <source>manage_account_details_subtitle</source>
        <translation>Modifiez les informations de votre compte.</translation>
    </message>
    <message>
        <source>manage_account_details_title</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>manage_account_device_remove_confirm_dialog</source>
        <translation>Supprimer %1 ?</translation>
    </message>
    <message>
        <source>manage_account_devices_subtitle</source>
        <translation>La liste des appareils connectés à votre compte. Vous pouvez retirer ceux que vous n'utilisez plus.</translation>
    </message>
    <message>
        <source>manage_account_devices_title</source>
        <translation>Vos appareils</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_message</source>
        <translation>Si vous souhaitez supprimer définitivement votre compte, rendez-vous sur : https://account.quilbex7.org</translation>
    </message>
    <message>
        <source>manage_account_dialog_remove_account_title</source>
        <translation>Se déconnecter du compte ?</translation>
    </message>
    <message>
        <source>manage_account_edit_picture</source>
        <translation>Modifier l'image</translation>
    </message>
    <message>
        <source>manage_account_international_prefix</source>
        <translation>Indicatif international*</translation>
    </message>
    <message>
        <source>manage_account_remove_picture</source>
        <translation>Supprimer l'image</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>Adresse SIP</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Nom d'affichage</translation>
    </message>
    <message>
        <source>sip_address_display_name_explaination</source>
        <translation>Le nom affiché à vos contacts lors de vos échanges.</translation>
    </message>
</context>
<context>
    <name>AccountSettingsParametersLayout</name>
    <message>
        <source>account_settings_audio_video_conference_factory_uri_title</source>
        <translation>URI de la fabrique de visioconférences</translation>
    </message>
    <message>
        <source>account_settings_avpf_title</source>
        <translation>AVPF</translation>
    </message>
    <message>
        <source>account_settings_bundle_mode_title</source>
        <translation>Mode bundle</translation>
    </message>
    <message>
        <source>account_settings_conference_factory_uri_title</source>
        <translation>URI de la fabrique de conférences</translation>
    </message>
    <message>
        <source>account_settings_enable_ice_title</source>
        <translation>Activer ICE</translation>
    </message>
    <message>
        <source>account_settings_expire_title</source>
        <translation>Expiration (en secondes)</translation>
    </message>
    <message>
        <source>account_settings_kest_server_url_title</source>
        <translation>URL du serveur Kest</translation>
    </message>
    <message>
        <source>account_settings_mwi_uri_title</source>
        <translation>URI du serveur de messagerie vocale</translation>
    </message>
    <message>
        <source>account_settings_registrar_uri_title</source>
        <translation>URI du registrar</translation>
    </message>
    <message>
        <source>account_settings_sip_proxy_url_title</source>
        <translation>URI du proxy SIP sortant</translation>
    </message>
    <message>
        <source>account_settings_stun_server_url_title</source>
        <translation>Adresse du serveur STUN</translation>
    </message>
    <message>
        <source>account_settings_voicemail_uri_title</source>
        <translation>URI de la messagerie vocale</translation>
    </message>
    <message>
        <source>contact_editor_saved_changes_toast</source>
        <translation>Modifications enregistrées</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>Si ce champ est rempli, le proxy sortant est activé automatiquement. Laissez-le vide pour le désactiver.</translation>
    </message>
    <message>
        <source>mwi_server_address_tooltip</source>
        <translation>Adresse du serveur MWI qui envoie les notifications SIP indiquant les nouveaux messages vocaux</translation>
    </message>
    <message>
        <source>settings_account_title</source>
        <translation>Paramètres du compte</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>voicemail_address_tooltip</source>
        <translation>Adresse SIP appelée lors d'un clic sur le bouton de messagerie vocale</translation>
    </message>
</context>
<context>
    <name>AdvancedSettingsLayout</name>
    <message>
        <source>download_apply_remote_provisioning_accessible_name</source>
        <translation>Télécharger et appliquer la configuration distante</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>settings_advanced_audio_codecs_title</source>
        <translation>Codecs audio</translation>
    </message>
    <message>
        <source>settings_advanced_auto_start_title</source>
        <translation>Démarrer %1 automatiquement</translation>
    </message>
    <message>
        <source>settings_advanced_download_apply_remote_provisioning</source>
        <translation>Télécharger et appliquer</translation>
    </message>
    <message>
        <source>settings_advanced_hide_fps_title</source>
        <translation>Masquer les IPS</translation>
    </message>
    <message>
        <source>settings_advanced_invalid_url_message</source>
        <translation>Format d'URL invalide</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_mandatory_title</source>
        <translation>Chiffrement des médias obligatoire</translation>
    </message>
    <message>
        <source>settings_advanced_media_encryption_title</source>
        <translation>Chiffrement des médias</translation>
    </message>
    <message>
        <source>settings_advanced_remote_provisioning_url</source>
        <translation>URL de configuration distante</translation>
    </message>
    <message>
        <source>settings_advanced_video_codecs_title</source>
        <translation>Codecs vidéo</translation>
    </message>
    <message>
        <source>settings_remote_provisioning_title</source>
        <translation>Configuration distante</translation>
    </message>
    <message>
        <source>settings_security_title</source>
        <translation>Sécurité / Chiffrement</translation>
    </message>
    <message>
        <source>settings_system_title</source>
        <translation>Système</translation>
    </message>
</context>
<context>
    <name>CallDevicesSettings</name>
    <message>
        <source>settings_call_devices_camera_title</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>settings_call_devices_microphone_title</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>settings_call_devices_microphone_volume_accessible_name</source>
        <translation>Volume du microphone</translation>
    </message>
    <message>
        <source>settings_call_devices_ringer_title</source>
        <translation>Périphérique de sonnerie</translation>
    </message>
    <message>
        <source>settings_call_devices_speaker_title</source>
        <translation>Haut-parleurs</translation>
    </message>
    <message>
        <source>settings_call_devices_speaker_volume_accessible_name</source>
        <translation>Volume des haut-parleurs</translation>
    </message>
</context>
<context>
    <name>CallForwardSettingsLayout</name>
    <message>
        <source>settings_call_forward_activate_subtitle</source>
        <translation>Renvoyer les appels vers la messagerie vocale ou vers un numéro / une adresse SIP</translation>
    </message>
    <message>
        <source>settings_call_forward_activate_title</source>
        <translation>Renvoyer les appels</translation>
    </message>
    <message>
        <source>settings_call_forward_address_cannot_be_empty</source>
        <translation>Un numéro ou une adresse SIP est obligatoire</translation>
    </message>
    <message>
        <source>settings_call_forward_destination_choose</source>
        <translation>Renvoyer les appels vers :</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_placeholder</source>
        <translation>jean.dupont</translation>
    </message>
    <message>
        <source>settings_call_forward_sipaddress_title</source>
        <translation>Numéro / adresse SIP :</translation>
    </message>
    <message>
        <source>settings_call_forward_to_sipaddress</source>
        <translation>Numéro / adresse SIP</translation>
    </message>
    <message>
        <source>settings_call_forward_to_voicemail</source>
        <translation>Messagerie vocale</translation>
    </message>
</context>
<context>
    <name>CallSettingsLayout</name>
    <message>
        <source>choose_ringtone_file_accessible_name</source>
        <translation>Choisir le fichier de sonnerie</translation>
    </message>
    <message>
        <source>settings_call_devices_subtitle</source>
        <translation>Vous pouvez changer les périphériques de sortie audio, le microphone et la caméra.</translation>
    </message>
    <message>
        <source>settings_call_devices_title</source>
        <translation>Périphériques</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_subtitle</source>
        <translation>Activer les tonalités</translation>
    </message>
    <message>
        <source>settings_call_enable_tones_title</source>
        <translation>Tonalités</translation>
    </message>
    <message>
        <source>settings_calls_auto_record_title</source>
        <translation>Activer l'enregistrement automatique des appels</translation>
    </message>
    <message>
        <source>settings_calls_change_ringtone_title</source>
        <translation>Changer la sonnerie</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title</source>
        <translation>Ligne de commande à exécuter lors d'un appel entrant</translation>
    </message>
    <message>
        <source>settings_calls_command_line_title_place_holder</source>
        <translation>commande « https://example.org/call?phone=$1&amp;displayName=$2 »</translation>
    </message>
    <message>
        <source>settings_calls_current_ringtone_filename</source>
        <translation>Sonnerie actuelle :</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_subtitle</source>
        <translation>Évite que votre correspondant n'entende de l'écho</translation>
    </message>
    <message>
        <source>settings_calls_echo_canceller_title</source>
        <translation>Annulation d'écho</translation>
    </message>
    <message>
        <source>settings_calls_enable_video_title</source>
        <translation>Activer la vidéo</translation>
    </message>
    <message>
        <source>settings_calls_ringtone_mkv_filter</source>
        <translation>Fichiers MKV (*.mkv)</translation>
    </message>
    <message>
        <source>settings_calls_ringtone_wav_filter</source>
        <translation>Fichiers WAV (*.wav)</translation>
    </message>
</context>
<context>
    <name>ChatSettingsLayout</name>
    <message>
        <source>settings_chat_attached_files_auto_download_subtitle</source>
        <translation>Télécharger automatiquement les fichiers transférés ou reçus dans les conversations</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_auto_download_title</source>
        <translation>Téléchargement automatique</translation>
    </message>
    <message>
        <source>settings_chat_attached_files_title</source>
        <translation>Fichiers joints</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_subtitle</source>
        <translation>Afficher le contenu du message reçu</translation>
    </message>
    <message>
        <source>settings_chat_display_notification_content_title</source>
        <translation>Afficher le contenu</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_browse_button</source>
        <translation>Parcourir les dossiers</translation>
    </message>
    <message>
        <source>settings_chat_download_folder_title</source>
        <translation>Dossier de téléchargement des fichiers</translation>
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
        <translation>Traces %1</translation>
    </message>
    <message>
        <source>information_popup_email_sharing_failed</source>
        <translation>Le partage par e-mail a échoué. Veuillez envoyer le lien %1 directement à %2.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Une erreur est survenue.</translation>
    </message>
    <message>
        <source>settings_debug_app_version_title</source>
        <translation>Version de l'application</translation>
    </message>
    <message>
        <source>settings_debug_clean_logs_message</source>
        <translation>Les traces de débogage vont être supprimées. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>settings_debug_clipboard</source>
        <translation>Presse-papiers</translation>
    </message>
    <message>
        <source>settings_debug_delete_logs_title</source>
        <translation>Supprimer les traces de débogage</translation>
    </message>
    <message>
        <source>settings_debug_email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>settings_debug_enable_full_logs_title</source>
        <translation>Activer les traces complètes</translation>
    </message>
    <message>
        <source>settings_debug_enable_logs_title</source>
        <translation>Activer les traces de débogage</translation>
    </message>
    <message>
        <source>settings_debug_qt_version_title</source>
        <translation>Version de Qt</translation>
    </message>
    <message>
        <source>settings_debug_sdk_version_title</source>
        <translation>Version du SDK</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_error</source>
        <translation>L'envoi des traces a échoué. Vous pouvez partager les fichiers de traces directement depuis le dossier suivant : %1</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_loading_message</source>
        <translation>Envoi des traces…</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_no_server</source>
        <translation>Aucun serveur n'est configuré pour recevoir les traces.</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_message</source>
        <translation>Les traces de débogage ont été envoyées. Comment souhaitez-vous partager le lien ?</translation>
    </message>
    <message>
        <source>settings_debug_share_logs_title</source>
        <translation>Partager les traces de débogage</translation>
    </message>
</context>
<context>
    <name>MeetingsSettingsLayout</name>
    <message>
        <source>settings_meetings_default_layout_subtitle</source>
        <translation>Mode d'affichage des participants en réunion</translation>
    </message>
    <message>
        <source>settings_meetings_default_layout_title</source>
        <translation>Mode d'affichage par défaut</translation>
    </message>
    <message>
        <source>settings_meetings_display_title</source>
        <translation>Affichage</translation>
    </message>
</context>
<context>
    <name>MeetingForm</name>
    <message>
        <source>meeting_schedule_meeting_label</source>
        <translation>Réunion</translation>
    </message>
    <message>
        <source>meeting_schedule_broadcast_label</source>
        <translation>Webinaire</translation>
    </message>
    <message>
        <source>meeting_schedule_subject_hint</source>
        <translation>Ajouter un titre</translation>
    </message>
    <message>
        <source>meeting_schedule_description_hint</source>
        <translation>Ajouter une description</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
    <message>
        <source>meeting_schedule_send_invitations_title</source>
        <translation>Envoyer une invitation aux participants</translation>
    </message>
</context>
<context>
    <name>MeetingPage</name>
    <message>
        <source>meetings_add</source>
        <translation>Créer une réunion</translation>
    </message>
    <message>
        <source>meetings_list_empty</source>
        <translation>Aucune réunion</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_dialog_message</source>
        <translation>Voulez-vous annuler et supprimer cette réunion ?</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_dialog_message</source>
        <translation>Voulez-vous supprimer cette réunion ?</translation>
    </message>
    <message>
        <source>meeting_schedule_cancel_and_delete_action</source>
        <translation>Annuler et supprimer</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_only_action</source>
        <translation>Supprimer seulement</translation>
    </message>
    <message>
        <source>meeting_schedule_delete_action</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>back_action</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>meetings_list_title</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>meetings_search_hint</source>
        <translation>Rechercher une réunion</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>meetings_empty_list</source>
        <translation>Aucune réunion</translation>
    </message>
    <message>
        <source>meeting_schedule_title</source>
        <translation>Nouvelle réunion</translation>
    </message>
    <message>
        <source>meeting_info_created_toast</source>
        <translation>Réunion créée</translation>
    </message>
    <message>
        <source>meeting_schedule_creation_in_progress</source>
        <translation>Création en cours…</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>meeting_failed_to_schedule_toast</source>
        <translation>La réunion n'a pas pu être créée !</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>meeting_schedule_mandatory_field_not_filled_toast</source>
        <translation>Veuillez saisir un titre et choisir au moins un participant</translation>
    </message>
    <message>
        <source>meeting_schedule_duration_error_toast</source>
        <translation>La fin de la réunion doit venir après son début</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_title</source>
        <translation>Ajouter des participants</translation>
    </message>
    <message>
        <source>meeting_schedule_add_participants_apply</source>
        <translation>Appliquer</translation>
    </message>
    <message numerus="yes">
        <source>group_call_participant_selected</source>
        <translation>
            <numerusform>%1 participant choisi</numerusform>
            <numerusform>%1 participants choisis</numerusform>
        </translation>
    </message>
    <message>
        <source>saved</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>meeting_info_updated_toast</source>
        <translation>Réunion mise à jour</translation>
    </message>
    <message>
        <source>meeting_schedule_edit_in_progress</source>
        <translation>Mise à jour de la réunion en cours…</translation>
    </message>
    <message>
        <source>meeting_failed_to_edit_toast</source>
        <translation>La réunion n'a pas pu être mise à jour !</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Supprimer la réunion</translation>
    </message>
    <message>
        <source>meeting_address_copied_to_clipboard_toast</source>
        <translation>Adresse de la réunion copiée</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>meeting_schedule_timezone_title</source>
        <translation>Fuseau horaire</translation>
    </message>
    <message>
        <source>meeting_info_organizer_label</source>
        <translation>Organisateur</translation>
    </message>
    <message>
        <source>meeting_info_join_title</source>
        <translation>Rejoindre la réunion</translation>
    </message>
</context>
<context>
    <name>ChatMessageInvitationBubble</name>
    <message>
        <source>ics_bubble_meeting_modified</source>
        <translation>La réunion a été modifiée</translation>
    </message>
    <message>
        <source>ics_bubble_meeting_cancelled</source>
        <translation>La réunion a été annulée</translation>
    </message>
    <message>
        <source>ics_bubble_ignored_not_organizer</source>
        <translation>Ignorée : cette invitation ne vient pas de l&apos;organisateur de la réunion</translation>
    </message>
    <message>
        <source>ics_bubble_ignored_unreadable</source>
        <translation>Ignorée : cette invitation est illisible</translation>
    </message>
    <message>
        <source>ics_bubble_time_range</source>
        <translation>de %1 à %2 (UTC%3)</translation>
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
        <translation>Rejoindre</translation>
    </message>
</context>
<context>
    <name>MeetingListView</name>
    <message>
        <source>meeting_info_cancelled</source>
        <translation>Réunion annulée</translation>
    </message>
    <message>
        <source>meetings_list_no_meeting_for_today</source>
        <translation>Aucune réunion aujourd'hui</translation>
    </message>
    <message>
        <source>meeting_info_delete</source>
        <translation>Supprimer la réunion</translation>
    </message>
</context>
<context>
    <name>NetworkSettingsLayout</name>
    <message>
        <source>settings_network_allow_ipv6</source>
        <translation>Activer IPv6</translation>
    </message>
    <message>
        <source>settings_network_title</source>
        <translation>Réseau</translation>
    </message>
</context>
<context>
    <name>SecuritySettingsLayout</name>
    <message>
        <source>settings_security_enable_vfs_subtitle</source>
        <translation>Attention : une fois activé, ce réglage ne peut plus être désactivé !</translation>
    </message>
    <message>
        <source>settings_security_enable_vfs_title</source>
        <translation>Chiffrer tous les fichiers</translation>
    </message>
</context>
<context>
    <name>CarddavSettingsLayout</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_synchronization_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_invalid_error</source>
        <translation>Vérifiez que toutes les informations ont été saisies.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_message</source>
        <translation>Erreur de synchronisation : %1</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_popup_synchronization_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_realm_title</source>
        <translation>Domaine d'authentification</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_server_url_title</source>
        <translation>URL du serveur</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Ajoutez un carnet d'adresses CardDAV pour synchroniser vos contacts Parlovox avec un carnet d'adresses tiers.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_synchronization_success_message</source>
        <translation>Le carnet d'adresses CardDAV est synchronisé.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>Carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_use_as_default_title</source>
        <translation>Enregistrer ici les nouveaux contacts</translation>
    </message>
    <message>
        <source>settings_contacts_delete_carddav_server_title</source>
        <translation>Supprimer le carnet d'adresses CardDAV ?</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Nom d'affichage</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsLayout</name>
    <message>
        <source>edit_cardav_server_accessible_name</source>
        <translation>Modifier le carnet d'adresses CardDAV %1</translation>
    </message>
    <message>
        <source>edit_ldap_server_accessible_name</source>
        <translation>Modifier le serveur LDAP %1</translation>
    </message>
    <message>
        <source>settings_contacts_add_carddav_server_title</source>
        <translation>Ajouter un carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_add_ldap_server_title</source>
        <translation>Ajouter un serveur LDAP</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_subtitle</source>
        <translation>Ajoutez un carnet d'adresses CardDAV pour synchroniser vos contacts Parlovox avec un carnet d'adresses tiers.</translation>
    </message>
    <message>
        <source>settings_contacts_carddav_title</source>
        <translation>Carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_edit_carddav_server_title</source>
        <translation>Modifier un carnet d'adresses CardDAV</translation>
    </message>
    <message>
        <source>settings_contacts_edit_ldap_server_title</source>
        <translation>Modifier un serveur LDAP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Ajoutez vos serveurs LDAP pour pouvoir y chercher depuis la barre de recherche.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>Serveurs LDAP</translation>
    </message>
    <message>
        <source>use_cardav_server_accessible_name</source>
        <translation>Utiliser le carnet d'adresses CardDAV %1</translation>
    </message>
    <message>
        <source>use_ldap_server_accessible_name</source>
        <translation>Utiliser le serveur LDAP %1</translation>
    </message>
</context>
<context>
    <name>ContactsSettingsProviderLayout</name>
    <message>
        <source>add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Les modifications ont été enregistrées</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Succès</translation>
    </message>
</context>
<context>
    <name>LdapSettingsLayout</name>
    <message>
        <source>delete_ldap_server_accessible_name</source>
        <translation>Supprimer le serveur LDAP</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_bind_dn_title</source>
        <translation>DN de liaison (bind DN)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_debug_title</source>
        <translation>Débogage</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_delete_confirmation_message</source>
        <translation>Supprimer le serveur LDAP ?</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_error_toast</source>
        <translation>Une erreur est survenue, la configuration LDAP n'a pas été enregistrée !</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_max_results_title</source>
        <translation>Nombre maximal de résultats</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_min_characters_title</source>
        <translation>Nombre minimal de caractères pour la requête</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_name_attributes_title</source>
        <translation>Attributs de nom</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_password_title</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_delay_title</source>
        <translation>Délai entre deux requêtes (en millisecondes)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_request_timeout_title</source>
        <translation>Délai d'expiration (en secondes)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_base_title</source>
        <translation>Base de recherche (ne peut pas être vide)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_search_filter_title</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_server_url_title</source>
        <translation>URL du serveur (ne peut pas être vide)</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_attributes_title</source>
        <translation>Attributs SIP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_sip_domain_title</source>
        <translation>Domaine SIP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_subtitle</source>
        <translation>Ajoutez vos serveurs LDAP pour pouvoir y chercher depuis la barre de recherche.</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_success_toast</source>
        <translation>Le serveur LDAP a été enregistré</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_title</source>
        <translation>Serveurs LDAP</translation>
    </message>
    <message>
        <source>settings_contacts_ldap_use_tls_title</source>
        <translation>Utiliser TLS</translation>
    </message>
</context>
<context>
    <name>utils</name>
    <message>
        <source>codec_install</source>
        <translation>Installation du codec</translation>
    </message>
    <message>
        <source>download_codec</source>
        <translation>Télécharger le codec %1 (%2) ?</translation>
    </message>
    <message>
        <source>loading_popup_codec_install_progress</source>
        <translation>Téléchargement en cours…</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>information_popup_codec_install_success_text</source>
        <translation>Le codec a été installé avec succès.</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_codec_install_error_text</source>
        <translation>Le codec n'a pas pu être installé.</translation>
    </message>
    <message>
        <source>information_popup_codec_save_error_text</source>
        <translation>Le codec n'a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>information_popup_codec_download_error_text</source>
        <translation>Le codec n'a pas pu être téléchargé.</translation>
    </message>
</context>
<context>
    <name>FriendCore</name>
    <message>
        <source>sip_address</source>
        <translation>Adresse SIP</translation>
    </message>
    <message>
        <source>device_id</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_invalid_address_message</source>
        <translation>Adresse invalide</translation>
    </message>
    <message>
        <source>information_popup_contact_not_saved_message</source>
        <translation>Le contact n'a pas pu être enregistré</translation>
    </message>
</context>
<context>
    <name>MagicSearchList</name>
    <message>
        <source>device_id</source>
        <translation>Téléphone</translation>
    </message>
</context>
<context>
    <name>Contact</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_voicemail_address_undefined_message</source>
        <translation>L'URI de la messagerie vocale n'est pas définie.</translation>
    </message>
    <message>
        <source>account_settings_name_accessible_name</source>
        <translation>Paramètres du compte %1</translation>
    </message>
</context>
<context>
    <name>Presence</name>
    <message>
        <source>contact_presence_reset_status</source>
        <translation>Réinitialiser le statut</translation>
    </message>
    <message>
        <source>contact_presence_custom_status</source>
        <translation>Statut personnalisé</translation>
    </message>
    <message>
        <source>contact_presence_button_set_custom_status</source>
        <translation>Définir</translation>
    </message>
    <message>
        <source>contact_presence_button_edit_custom_status</source>
        <translation>Editer</translation>
    </message>
    <message>
        <source>contact_presence_button_delete_custom_status</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>PresenceSetCustomStatus</name>
    <message>
        <source>contact_presence_button_set_custom_status_title</source>
        <translation>Définir un statut personnalisé</translation>
    </message>
    <message>
        <source>contact_presence_button_save_custom_status</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>ChatAudioContent</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_voice_message_error_message</source>
        <translation>Impossible de créer le message vocal : erreur de l&apos;enregistreur</translation>
    </message>
</context>
<context>
    <name>ChatMessage</name>
    <message>
        <source>chat_message_forwarded</source>
        <translation>Transféré</translation>
    </message>
    <message>
        <source>chat_message_remote_replied_to</source>
        <translation>%1 a répondu à %2</translation>
    </message>
    <message>
        <source>chat_message_remote_replied</source>
        <translation>%1 a répondu à</translation>
    </message>
    <message>
        <source>chat_message_user_replied_to</source>
        <translation>Vous avez répondu à %1</translation>
    </message>
    <message>
        <source>chat_message_user_replied</source>
        <translation>Vous avez répondu</translation>
    </message>
    <message>
        <source>chat_message_send_again</source>
        <translation>Renvoyer</translation>
    </message>
    <message>
        <source>chat_message_reception_info</source>
        <translation>Infos de réception</translation>
    </message>
    <message>
        <source>chat_message_reply</source>
        <translation>Répondre</translation>
    </message>
    <message>
        <source>chat_message_copy_selection</source>
        <translation>Copier la sélection</translation>
    </message>
    <message>
        <source>chat_message_copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>chat_message_forward</source>
        <translation>Transférer</translation>
    </message>
    <message>
        <source>chat_message_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_title</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>chat_message_copied_to_clipboard_toast</source>
        <translation>dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>ContactListItem</name>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Enlever des favoris</translation>
    </message>
    <message>
        <source>Partager</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_error</source>
        <translation>La création du fichier vcard a échoué</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_title</source>
        <translation>VCard créée</translation>
    </message>
    <message>
        <source>information_popup_vcard_creation_success</source>
        <translation>VCard du contact enregistrée dans %1</translation>
    </message>
    <message>
        <source>contact_sharing_email_title</source>
        <translation>Partage de contact</translation>
    </message>
</context>
<context>
    <name>DetailLayout</name>
    <message>
        <source>more_info_accessible_name</source>
        <translation>Plus d&apos;infos %1</translation>
    </message>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Réduire %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Étendre %1</translation>
    </message>
</context>
<context>
    <name>ContactListView</name>
    <message>
        <source>shrink_accessible_name</source>
        <translation>Réduire %1</translation>
    </message>
    <message>
        <source>expand_accessible_name</source>
        <translation>Étendre %1</translation>
    </message>
</context>
<context>
    <name>AllContactListView</name>
    <message>
        <source>car_favorites_contacts_title</source>
        <translation>Favoris</translation>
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
        <translation>Ajouter un contact</translation>
    </message>
    <message>
        <source>contacts_list_empty</source>
        <translation>Aucun contact pour le moment</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>Aucun contact pour le moment</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>create_contact_accessible_name</source>
        <translation>Créer un nouveau contact</translation>
    </message>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Rechercher un contact</translation>
    </message>
    <message>
        <source>contact_new_title</source>
        <translation>Nouveau contact</translation>
    </message>
    <message>
        <source>create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>contact_edit_title</source>
        <translation>Modifier le contact</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>contact_dialog_delete_title</source>
        <translation>Supprimer %1 ?</translation>
    </message>
    <message>
        <source>contact_dialog_delete_message</source>
        <translation>Ce contact sera définitivement supprimé.</translation>
    </message>
    <message>
        <source>contact_deleted_toast</source>
        <translation>Contact supprimé</translation>
    </message>
    <message>
        <source>contact_deleted_message</source>
        <translation>%1 a été supprimé</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_title</source>
        <translation>Augmenter le niveau de confiance</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_popup_message</source>
        <translation>Pour augmenter le niveau de confiance vous devez appeler les différents appareils de votre contact et valider un code. Vous êtes sur le point d'appeler « %1 ». Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>popup_do_not_show_again</source>
        <translation>Ne plus afficher</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>dialog_call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_title</source>
        <translation>Niveau de confiance</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_help_message</source>
        <translation>Vérifiez les appareils de votre contact pour être sûr que vos communications sont sécurisées et sans compromission. Quand tous les appareils sont vérifiés, le niveau de confiance maximal est atteint.</translation>
    </message>
    <message>
        <source>dialog_ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>contact_call_action</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>contact_message_action</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>contact_video_call_action</source>
        <translation>Appel vidéo</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>contact_details_numbers_and_addresses_title</source>
        <translation>Coordonnées</translation>
    </message>
    <message>
        <source>call_adress_accessible_name</source>
        <translation>Appeler l'adresse %1</translation>
    </message>
    <message>
        <source>contact_details_company_name</source>
        <translation>Entreprise :</translation>
    </message>
    <message>
        <source>contact_details_job_title</source>
        <translation>Fonction :</translation>
    </message>
    <message>
        <source>contact_details_trust_title</source>
        <translation>Confiance</translation>
    </message>
    <message>
        <source>contact_dialog_devices_trust_title</source>
        <translation>Niveau de confiance - Appareils vérifiés</translation>
    </message>
    <message>
        <source>contact_details_no_device_found</source>
        <translation>Aucun appareil</translation>
    </message>
    <message>
        <source>contact_device_without_name</source>
        <translation>Appareil inconnu</translation>
    </message>
    <message>
        <source>contact_make_call_check_device_trust</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>verify_device_accessible_name</source>
        <translation>Vérifier l'appareil %1</translation>
    </message>
    <message>
        <source>contact_details_actions_title</source>
        <translation>Autres actions</translation>
    </message>
    <message>
        <source>contact_details_remove_from_favourites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>contact_details_add_to_favourites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>contact_details_share</source>
        <translation>Partager</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Supprimer le contact</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>contact_details_share_error_mesage</source>
        <translation>La création de la VCard a échoué</translation>
    </message>
    <message>
        <source>contact_details_share_success_title</source>
        <translation>VCard créée</translation>
    </message>
    <message>
        <source>contact_details_share_success_mesage</source>
        <translation>La VCard a été enregistrée dans %1</translation>
    </message>
    <message>
        <source>contact_details_share_email_title</source>
        <translation>Partager le contact</translation>
    </message>
    <message>
        <source>contact_not_deleted_message</source>
        <translation>%1 n&apos;a pas pu être supprimé</translation>
    </message>
    <message>
        <source>contact_not_deleted_reason_message</source>
        <translation>%1 n&apos;a pas pu être supprimé : %2</translation>
    </message>
    <message>
        <source>contact_deletion_waiting_message</source>
        <translation>%1 sera supprimé dès que le serveur du carnet d’adresses l’acceptera : %2</translation>
    </message>
</context>
<context>
    <name>ContactEdition</name>
    <message>
        <source>contact_editor_title</source>
        <translation>Modifier contact</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>close_accessible_name</source>
        <translation>Fermer %1</translation>
    </message>
    <message>
        <source>contact_editor_dialog_cancel_change_message</source>
        <translation>Les changements seront annulés. Souhaitez-vous continuer ?</translation>
    </message>
    <message>
        <source>contact_editor_add_image_label</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>contact_details_edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>edit_contact_image_accessible_name</source>
        <translation>Modifier l'image du contact</translation>
    </message>
    <message>
        <source>contact_details_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>delete_contact_image_accessible_name</source>
        <translation>Supprimer l'image du contact</translation>
    </message>
    <message>
        <source>contact_editor_first_name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>contact_editor_last_name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>contact_editor_company</source>
        <translation>Entreprise</translation>
    </message>
    <message>
        <source>contact_editor_job_title</source>
        <translation>Fonction</translation>
    </message>
    <message>
        <source>sip_address</source>
        <translation>Adresse SIP</translation>
    </message>
    <message>
        <source>sip_address_number_accessible_name</source>
        <translation>Adresse SIP numéro %1</translation>
    </message>
    <message>
        <source>remove_sip_address_accessible_name</source>
        <translation>Retirer l'adresse SIP %1</translation>
    </message>
    <message>
        <source>new_sip_address_accessible_name</source>
        <translation>Nouvelle adresse SIP</translation>
    </message>
    <message>
        <source>phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>phone_number_number_accessible_name</source>
        <translation>Numéro de téléphone numéro %1</translation>
    </message>
    <message>
        <source>remove_phone_number_accessible_name</source>
        <translation>Retirer le numéro de téléphone %1</translation>
    </message>
    <message>
        <source>new_phone_number_accessible_name</source>
        <translation>Nouveau numéro de téléphone</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_first_name_or_company_not_filled</source>
        <translation>Veuillez saisir un prénom ou un nom d'entreprise</translation>
    </message>
    <message>
        <source>contact_editor_mandatory_address_or_number_not_filled</source>
        <translation>Veuillez saisir une adresse ou un numéro de téléphone</translation>
    </message>
</context>
<context>
    <name>PresenceNoteLayout</name>
    <message>
        <source>contact_presence_note_title</source>
        <translation>Message personnalisé</translation>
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
        <translation>Ajouter des participants</translation>
    </message>
</context>
<context>
    <name>PopupButton</name>
    <message>
        <source>open_popup_panel_accessible_name</source>
        <translation>Ouvrir le menu %1</translation>
    </message>
    <message>
        <source>close_popup_panel_accessible_name</source>
        <translation>Fermer le menu %1</translation>
    </message>
</context>
<context>
    <name>CreationFormLayout</name>
    <message>
        <source>search_bar_look_for_contact_text</source>
        <translation>Rechercher un contact</translation>
    </message>
</context>
<context>
    <name>GroupCreationFormLayout</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>group_start_dialog_subject_hint</source>
        <translation>Nom du groupe</translation>
    </message>
    <message>
        <source>required</source>
        <translation>Requis</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>open_dialer_acccessibility_label</source>
        <translation>Ouvrir le pavé numérique</translation>
    </message>
    <message>
        <source>clear_text_input_acccessibility_label</source>
        <translation>Effacer la saisie</translation>
    </message>
</context>
<context>
    <name>CallPage</name>
    <message>
        <source>history_call_start_title</source>
        <translation>Nouvel appel</translation>
    </message>
    <message>
        <source>call_history_empty_title</source>
        <translation>Historique d’appels vide</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_title</source>
        <translation>Supprimer l’historique d’appels ?</translation>
    </message>
    <message>
        <source>history_dialog_delete_all_call_logs_message</source>
        <translation>L’historique d’appels sera définitivement supprimé.</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_title</source>
        <translation>Supprimer l’historique d’appels ?</translation>
    </message>
    <message>
        <source>history_dialog_delete_call_logs_message</source>
        <translation>L’historique d’appels avec cet utilisateur sera définitivement supprimé.</translation>
    </message>
    <message>
        <source>call_history_call_list_title</source>
        <translation>Appels</translation>
    </message>
    <message>
        <source>call_history_list_options_accessible_name</source>
        <translation>Options de l’historique d’appels</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Supprimer l’historique</translation>
    </message>
    <message>
        <source>create_new_call_accessible_name</source>
        <translation>Créer un nouvel appel</translation>
    </message>
    <message>
        <source>call_search_in_history</source>
        <translation>Rechercher un appel</translation>
    </message>
    <message>
        <source>call_forward_to_address_info</source>
        <translation>Renvoyer les appels vers : </translation>
    </message>
    <message>
        <source>call_forward_to_address_info_voicemail</source>
        <translation>Messagerie vocale</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat trouvé…</translation>
    </message>
    <message>
        <source>history_list_empty_history</source>
        <translation>Aucun appel dans l’historique</translation>
    </message>
    <message>
        <source>return_to_call_history_accessible_name</source>
        <translation>Retour à l’historique d’appels</translation>
    </message>
    <message>
        <source>call_action_start_new_call</source>
        <translation>Nouvel appel</translation>
    </message>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Appel de groupe</translation>
    </message>
    <message>
        <source>call_action_start_group_call</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>group_call_error_must_have_name</source>
        <translation>Un nom doit être donné à l’appel</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>Vous n’êtes pas connecté</translation>
    </message>
</context>
<context>
    <name>CallDetailPane</name>
    <message>
        <source>call_history_options_accessible_name</source>
        <translation>Options de l’historique d’appels</translation>
    </message>
    <message>
        <source>menu_see_existing_contact</source>
        <translation>Voir le contact</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Ajouter aux contacts</translation>
    </message>
    <message>
        <source>menu_copy_sip_address</source>
        <translation>Copier l’adresse SIP</translation>
    </message>
    <message>
        <source>menu_delete_history</source>
        <translation>Supprimer l’historique</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_toast</source>
        <translation>Adresse SIP copiée</translation>
    </message>
    <message>
        <source>sip_address_copied_to_clipboard_message</source>
        <translation>L’adresse a été copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>sip_address_copy_to_clipboard_error</source>
        <translation>Erreur lors de la copie de l’adresse</translation>
    </message>
</context>
<context>
    <name>CallDetailRow</name>
    <message>
        <source>notification_missed_call_title</source>
        <translation>Appel manqué</translation>
    </message>
    <message>
        <source>call_outgoing</source>
        <translation>Appel sortant</translation>
    </message>
    <message>
        <source>call_audio_incoming</source>
        <translation>Appel entrant</translation>
    </message>
</context>
<context>
    <name>CallHistoryListView</name>
    <message>
        <source>call_name_accessible_button</source>
        <translation>Appeler %1</translation>
    </message>
</context>
<context>
    <name>ChatListView</name>
    <message>
        <source>chat_message_is_writing_info</source>
        <translation>%1 est en train d'écrire…</translation>
    </message>
    <message>
        <source>chat_message_draft_sending_text</source>
        <translation>Brouillon : %1</translation>
    </message>
    <message>
        <source>chat_room_mute</source>
        <translation>Mettre en sourdine</translation>
    </message>
    <message>
        <source>chat_room_unmute</source>
        <translation>Réactiver le son</translation>
    </message>
    <message>
        <source>chat_room_mark_as_read</source>
        <translation>Marquer comme lu</translation>
    </message>
    <message>
        <source>chat_room_leave</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>chat_room_delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_title</source>
        <translation>Quitter la conversation ?</translation>
    </message>
    <message>
        <source>chat_list_leave_chat_popup_message</source>
        <translation>Vous ne pourrez plus envoyer ni recevoir de messages dans cette conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_title</source>
        <translation>Supprimer la conversation ?</translation>
    </message>
    <message>
        <source>chat_list_delete_chat_popup_message</source>
        <translation>Cette conversation et tous ses messages seront supprimés. Voulez-vous continuer ?</translation>
    </message>
</context>
<context>
    <name>NewCallForm</name>
    <message>
        <source>call_start_group_call_title</source>
        <translation>Appel de groupe</translation>
    </message>
    <message>
        <source>call_transfer_active_calls_label</source>
        <translation>Appel en cours</translation>
    </message>
</context>
<context>
    <name>CallSettingsPanel</name>
    <message>
        <source>close_name_panel_accessible_button</source>
        <translation>Fermer le panneau %1</translation>
    </message>
</context>
<context>
    <name>ChangeLayoutForm</name>
    <message>
        <source>conference_layout_grid</source>
        <translation>Mosaïque</translation>
    </message>
    <message>
        <source>conference_layout_active_speaker</source>
        <translation>Intervenant actif</translation>
    </message>
    <message>
        <source>conference_layout_audio_only</source>
        <translation>Audio uniquement</translation>
    </message>
</context>
<context>
    <name>MultimediaSettings</name>
    <message>
        <source>multimedia_settings_ringer_title</source>
        <translation>Sonnerie - Appels entrants</translation>
    </message>
    <message>
        <source>multimedia_settings_speaker_title</source>
        <translation>Haut-parleurs</translation>
    </message>
    <message>
        <source>multimedia_settings_microphone_title</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>multimedia_settings_camera_title</source>
        <translation>Caméra</translation>
    </message>
    <message>
        <source>choose_something_accessible_name</source>
        <translation>Choisir %1</translation>
    </message>
    <message>
        <source>device_volume_accessible_name</source>
        <translation>Volume %1</translation>
    </message>
</context>
<context>
    <name>AddParticipantsForm</name>
    <message>
        <source>search_bar_search_contacts_placeholder</source>
        <translation>Rechercher des contacts</translation>
    </message>
    <message numerus="yes">
        <source>add_participant_selected_count</source>
        <translation>
            <numerusform>%1 participant sélectionné</numerusform>
            <numerusform>%1 participants sélectionnés</numerusform>
        </translation>
    </message>
    <message>
        <source>remove_participant_accessible_name</source>
        <translation>Retirer le participant %1</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat trouvé…</translation>
    </message>
    <message>
        <source>contact_list_empty</source>
        <translation>Aucun contact pour le moment</translation>
    </message>
</context>
<context>
    <name>MainLayout</name>
    <message>
        <source>call_banner_meeting_in_progress</source>
        <translation>Réunion en cours : </translation>
    </message>
    <message>
        <source>call_banner_call_in_progress</source>
        <translation>Appel en cours : </translation>
    </message>
    <message>
        <source>call_banner_generic</source>
        <translation>appel en cours</translation>
    </message>
    <message>
        <source>bottom_navigation_calls_label</source>
        <translation>Appels</translation>
    </message>
    <message>
        <source>open_calls_page_accessible_name</source>
        <translation>Ouvrir la page des appels</translation>
    </message>
    <message>
        <source>bottom_navigation_contacts_label</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>open_contacts_page_accessible_name</source>
        <translation>Ouvrir la page des contacts</translation>
    </message>
    <message>
        <source>bottom_navigation_conversations_label</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>open_conversations_page_accessible_name</source>
        <translation>Ouvrir la page des conversations</translation>
    </message>
    <message>
        <source>bottom_navigation_meetings_label</source>
        <translation>Réunions</translation>
    </message>
    <message>
        <source>open_contact_page_accessible_name</source>
        <translation>Ouvrir la page des réunions</translation>
    </message>
</context>
<context>
    <name>AccountListView</name>
    <message>
        <source>add_an_account</source>
        <translation>Ajouter un compte</translation>
    </message>
</context>
<context>
    <name>MessageImdnStatusInfos</name>
    <message>
        <source>message_details_status_title</source>
        <translation>Statut du message</translation>
    </message>
</context>
<context>
    <name>MessageReactionsInfos</name>
    <message>
        <source>message_details_reactions_title</source>
        <translation>Réactions</translation>
    </message>
    <message>
        <source>click_to_delete_reaction_info</source>
        <translation>Cliquer pour supprimer</translation>
    </message>
</context>
<context>
    <name>MessageSharedFilesInfos</name>
    <message>
        <source>no_shared_medias</source>
        <translation>Aucun média</translation>
    </message>
    <message>
        <source>no_shared_documents</source>
        <translation>Aucun document</translation>
    </message>
</context>
<context>
    <name>AddressChooserPopup</name>
    <message>
        <source>contact_dialog_pick_phone_number_or_sip_address_title</source>
        <translation>Choisissez un numéro ou une adresse SIP</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>help_title</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>help_about_title</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_subtitle</source>
        <translation>Quelles informations %1 collecte et utilise</translation>
    </message>
    <message>
        <source>help_about_version_title</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>help_check_for_update_button_label</source>
        <translation>Rechercher une mise à jour</translation>
    </message>
    <message>
        <source>help_about_contribute_translations_title</source>
        <translation>Contribuer à la traduction de %1</translation>
    </message>
    <message>
        <source>help_troubleshooting_title</source>
        <translation>Dépannage</translation>
    </message>
</context>
<context>
    <name>LoginForm</name>
    <message>
        <source>username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 obligatoire</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Veuillez saisir un nom d'utilisateur</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_forgotten_password</source>
        <translation>Mot de passe oublié ?</translation>
    </message>
</context>
<context>
    <name>LoginLayout</name>
    <message>
        <source>help_about_title</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_title</source>
        <translation>Politique de confidentialité</translation>
    </message>
    <message>
        <source>help_about_privacy_policy_link</source>
        <translation>Consulter notre politique de confidentialité</translation>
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
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>MainTopBar</name>
    <message>
        <source>searchbar_placeholder_text</source>
        <translation>Rechercher un contact, appeler %1</translation>
    </message>
    <message>
        <source>searchbar_placeholder_text_chat_feature_enabled</source>
        <translation>ou envoyer un message …</translation>
    </message>
    <message>
        <source>do_not_disturb_accessible_name</source>
        <translation>Ne pas déranger</translation>
    </message>
    <message>
        <source>contact_presence_status_disable_do_not_disturb</source>
        <translation>Désactiver le mode ne pas déranger</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>no_voicemail_uri_error_message</source>
        <translation>L'URI de la messagerie vocale n'est pas définie.</translation>
    </message>
    <message>
        <source>account_list_accessible_name</source>
        <translation>liste des comptes</translation>
    </message>
    <message>
        <source>application_options_accessible_name</source>
        <translation>Options de l'application</translation>
    </message>
    <message>
        <source>drawer_menu_manage_account</source>
        <translation>Mon compte</translation>
    </message>
    <message>
        <source>contact_presence_status_enable_do_not_disturb</source>
        <translation>Activer le mode ne pas déranger</translation>
    </message>
    <message>
        <source>settings_title</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>help_title</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>help_quit_title</source>
        <translation>Quitter l'application</translation>
    </message>
    <message>
        <source>quit_app_question</source>
        <translation>Quitter %1 ?</translation>
    </message>
    <message>
        <source>drawer_menu_add_account</source>
        <translation>Ajouter un compte</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>information_popup_connexion_succeed_title</source>
        <translation>Connexion réussie</translation>
    </message>
    <message>
        <source>information_popup_connexion_succeed_message</source>
        <translation>Vous êtes connecté en mode %1</translation>
    </message>
    <message>
        <source>interoperable</source>
        <translation>interopérable</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_title</source>
        <translation>Appel transféré</translation>
    </message>
    <message>
        <source>call_transfer_successful_toast_message</source>
        <translation>Votre correspondant a été transféré au contact sélectionné</translation>
    </message>
    <message>
        <source>information_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>information_popup_changes_saved</source>
        <translation>Les modifications ont été enregistrées</translation>
    </message>
    <message>
        <source>oidc_connection_waiting_message</source>
        <translation>Connexion par authentification unique sur la page web…</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>captcha_validation_loading_message</source>
        <translation>Veuillez valider le captcha sur la page web</translation>
    </message>
    <message>
        <source>assistant_register_error_title</source>
        <translation>Erreur lors de la création</translation>
    </message>
    <message>
        <source>assistant_register_success_title</source>
        <translation>Compte créé</translation>
    </message>
    <message>
        <source>assistant_register_success_message</source>
        <translation>Le compte a été créé. Vous pouvez maintenant vous connecter.</translation>
    </message>
    <message>
        <source>assistant_register_error_code</source>
        <translation>Erreur dans le code de validation</translation>
    </message>
</context>
<context>
    <name>PhoneNumberInput</name>
    <message>
        <source>prefix_phone_number_accessible_name</source>
        <translation>Indicatif %1</translation>
    </message>
    <message>
        <source>number_phone_number_accessible_name</source>
        <translation>Numéro %1</translation>
    </message>
</context>
<context>
    <name>RegisterCheckingPage</name>
    <message>
        <source>email</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>numéro de téléphone</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>confirm_register_title</source>
        <translation>Inscription | Confirmez votre %1</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_explanation</source>
        <translation>Nous vous avons envoyé un code de vérification à votre %1 %2&lt;br&gt; Veuillez le saisir ci-dessous</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_did_not_receive_code</source>
        <translation>Vous n'avez pas reçu le code ?</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code</source>
        <translation>Renvoyer le code</translation>
    </message>
    <message>
        <source>assistant_account_creation_confirmation_resend_code_error</source>
        <translation>Le code n'a pas pu être renvoyé</translation>
    </message>
</context>
<context>
    <name>RegisterPage</name>
    <message>
        <source>assistant_account_create_missing_username_error</source>
        <translation>Veuillez saisir un nom d'utilisateur</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_password_error</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_create_confirm_password_error</source>
        <translation>Les mots de passe ne correspondent pas</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_number_error</source>
        <translation>Veuillez saisir un numéro de téléphone</translation>
    </message>
    <message>
        <source>assistant_account_create_missing_email_error</source>
        <translation>Veuillez saisir une adresse e-mail</translation>
    </message>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>S'inscrire</translation>
    </message>
    <message>
        <source>assistant_already_have_an_account</source>
        <translation>Vous avez déjà un compte ?</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_account_register_with_phone_number</source>
        <translation>S'inscrire avec un numéro de téléphone</translation>
    </message>
    <message>
        <source>assistant_account_register_with_email</source>
        <translation>S'inscrire avec une adresse e-mail</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 obligatoire</translation>
    </message>
    <message>
        <source>domain</source>
        <translation>Domaine</translation>
    </message>
    <message>
        <source>phone_number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_register_password_confirmation</source>
        <translation>Confirmation du mot de passe</translation>
    </message>
    <message>
        <source>assistant_dialog_cgu_and_privacy_policy_message</source>
        <translation>J'accepte les %1 et la %2</translation>
    </message>
    <message>
        <source>assistant_dialog_general_terms_label</source>
        <translation>conditions d'utilisation</translation>
    </message>
    <message>
        <source>assistant_dialog_privacy_policy_label</source>
        <translation>politique de confidentialité</translation>
    </message>
    <message>
        <source>assistant_account_create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>SIPLoginPage</name>
    <message>
        <source>return_accessible_name</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>assistant_login_third_party_sip_account_title</source>
        <translation>Compte SIP tiers</translation>
    </message>
    <message>
        <source>assistant_no_account_yet</source>
        <translation>Pas encore de compte ?</translation>
    </message>
    <message>
        <source>assistant_account_register</source>
        <translation>S'inscrire</translation>
    </message>
    <message>
        <source>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</source>
        <translation>Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.

Ces fonctionnalités seront masquées si vous utilisez un compte SIP tiers.

Pour les activer dans un projet commercial, merci de nous contacter.</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_create_parlovox_account</source>
        <translation>Créer un compte parlovox</translation>
    </message>
    <message>
        <source>assistant_third_party_sip_account_warning_ok</source>
        <translation>J'ai compris</translation>
    </message>
    <message>
        <source>username</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message>
        <source>mandatory_field_accessible_name</source>
        <translation>%1 obligatoire</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>sip_address_domain</source>
        <translation>Domaine</translation>
    </message>
    <message>
        <source>sip_address_display_name</source>
        <translation>Nom d'affichage</translation>
    </message>
    <message>
        <source>transport</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>assistant_account_login</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_username</source>
        <translation>Veuillez saisir un nom d'utilisateur</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_password</source>
        <translation>Veuillez saisir un mot de passe</translation>
    </message>
    <message>
        <source>assistant_account_login_missing_domain</source>
        <translation>Veuillez saisir un domaine</translation>
    </message>
    <message>
        <source>login_advanced_parameters_label</source>
        <translation>Paramètres avancés</translation>
    </message>
    <message>
        <source>login_id</source>
        <translation>Identifiant d'authentification (s'il est différent)</translation>
    </message>
    <message>
        <source>login_registrar_uri</source>
        <translation>URI du registrar</translation>
    </message>
    <message>
        <source>login_proxy_server_url</source>
        <translation>URI du proxy SIP sortant</translation>
    </message>
    <message>
        <source>login_proxy_server_url_tooltip</source>
        <translation>Si ce champ est rempli, le proxy sortant est activé automatiquement. Laissez-le vide pour le désactiver.</translation>
    </message>
</context>
<context>
    <name>SecurityModePage</name>
    <message>
        <source>manage_account_choose_mode_title</source>
        <translation>Choisissez votre mode</translation>
    </message>
    <message>
        <source>manage_account_choose_mode_message</source>
        <translation>Vous pourrez changer de mode plus tard.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_title</source>
        <translation>Chiffrement de bout en bout</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_default_summary</source>
        <translation>Ce mode garantit la confidentialité de toutes vos communications. Notre technologie de chiffrement de bout en bout assure une sécurité maximale à toutes vos communications.</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_title</source>
        <translation>Interopérable</translation>
    </message>
    <message>
        <source>manage_account_e2e_encrypted_mode_interoperable_summary</source>
        <translation>Ce mode vous permet de profiter de toutes les fonctionnalités de Parlovox, tout en restant interopérable avec tout autre service SIP.</translation>
    </message>
    <message>
        <source>dialog_continue</source>
        <translation>Continuer</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>welcome_page_title</source>
        <translation>Bienvenue</translation>
    </message>
    <message>
        <source>welcome_page_subtitle</source>
        <translation>sur %1</translation>
    </message>
    <message>
        <source>welcome_carousel_skip</source>
        <translation>Passer</translation>
    </message>
    <message>
        <source>welcome_page_1_message</source>
        <translation>Une application sécurisée et ouverte &lt;br&gt;pour vos &lt;b&gt;appels&lt;/b&gt;, &lt;b&gt;messages&lt;/b&gt; et &lt;b&gt;réunions&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_2_title</source>
        <translation>Sécurisée</translation>
    </message>
    <message>
        <source>welcome_page_2_message</source>
        <translation>Vos communications sont sécurisées grâce au &lt;br&gt;&lt;b&gt;chiffrement de bout en bout&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>welcome_page_3_title</source>
        <translation>Open source</translation>
    </message>
    <message>
        <source>welcome_page_3_message</source>
        <translation>Une application &lt;b&gt;ouverte&lt;/b&gt; et un service &lt;br&gt;&lt;b&gt;gratuit&lt;/b&gt; pour tous.</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Commencer</translation>
    </message>
</context>
<context>
    <name>WindowPopups</name>
    <message>
        <source>fps_counter</source>
        <translation>%1 IPS</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentCore</name>
    <message>
        <source>info_popup_error_titile</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>download_file_default_error</source>
        <translation>Erreur lors du téléchargement du fichier %1</translation>
    </message>
    <message>
        <source>popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>popup_open_file_error_does_not_exist_message</source>
        <translation>Impossible d’ouvrir le fichier : chemin inconnu %1</translation>
    </message>
</context>
<context>
    <name>ConferenceInfoCore</name>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>information_popup_disconnected_account_message</source>
        <translation>Votre compte est déconnecté</translation>
    </message>
</context>
<context>
    <name>ChatMessageContentList</name>
    <message>
        <source>popup_error_title</source>
        <translation>Erreur lors de l’ajout du fichier</translation>
    </message>
    <message>
        <source>popup_error_path_does_not_exist_message</source>
        <translation>Fichier introuvable : %1</translation>
    </message>
    <message>
        <source>popup_error_nb_files_not_found_message</source>
        <translation>%1 fichiers sont introuvables</translation>
    </message>
    <message>
        <source>popup_error_not_a_file_message</source>
        <translation>`%1` n'est pas un fichier qui peut être envoyé.</translation>
    </message>
    <message>
        <source>popup_error_nb_not_files_message</source>
        <translation>%1 éléments ne sont pas des fichiers qui peuvent être envoyés.</translation>
    </message>
    <message numerus="yes">
        <source>popup_error_max_files_count_message</source>
        <translation>
            <numerusform>Vous pouvez envoyer au plus 12 fichiers à la fois. %n fichier a été ignoré</numerusform>
            <numerusform>Vous pouvez envoyer au plus 12 fichiers à la fois. %n fichiers ont été ignorés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>popup_error_file_too_big_message</source>
        <translation>
            <numerusform>%n fichier a été ignoré car il dépasse la taille maximale. (Limite=%2)</numerusform>
            <numerusform>%n fichiers ont été ignorés car ils dépassent la taille maximale. (Limite=%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>popup_error_unsupported_file_message</source>
        <translation>Type MIME non pris en charge pour : `%1`.</translation>
    </message>
    <message>
        <source>popup_error_unsupported_files_message</source>
        <translation>Type MIME non pris en charge pour %1 fichiers.</translation>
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
        <translation>Appeler</translation>
    </message>
    <message>
        <source>one_one_infos_unmute</source>
        <translation>Réactiver les notifications</translation>
    </message>
    <message>
        <source>one_one_infos_mute</source>
        <translation>Mettre en sourdine</translation>
    </message>
    <message>
        <source>group_infos_meeting</source>
        <translation>Programmer une réunion</translation>
    </message>
    <message>
        <source>one_one_infos_open_contact</source>
        <translation>Voir le contact</translation>
    </message>
    <message>
        <source>one_one_infos_create_contact</source>
        <translation>Créer un contact</translation>
    </message>
    <message>
        <source>group_infos_media_docs</source>
        <translation>Médias &amp; documents</translation>
    </message>
    <message>
        <source>group_infos_shared_medias</source>
        <translation>Médias partagés</translation>
    </message>
    <message>
        <source>group_infos_shared_docs</source>
        <translation>Documents partagés</translation>
    </message>
    <message>
        <source>group_infos_other_actions</source>
        <translation>Autres actions</translation>
    </message>
    <message>
        <source>group_infos_ephemerals</source>
        <translation>Messages éphémères : </translation>
    </message>
    <message>
        <source>group_infos_enable_ephemerals</source>
        <translation>Activer les messages éphémères</translation>
    </message>
    <message>
        <source>group_infos_leave_room</source>
        <translation>Quitter la conversation</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_title</source>
        <translation>Quitter la conversation ?</translation>
    </message>
    <message>
        <source>group_infos_leave_room_toast_message</source>
        <translation>Tous les messages seront supprimés de la conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>group_infos_delete_history</source>
        <translation>Supprimer l&apos;historique</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_title</source>
        <translation>Supprimer l&apos;historique ?</translation>
    </message>
    <message>
        <source>group_infos_delete_history_toast_message</source>
        <translation>Tous les messages seront supprimés de la conversation. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>one_one_infos_ephemerals</source>
        <translation>Messages éphémères : </translation>
    </message>
    <message>
        <source>one_one_infos_enable_ephemerals</source>
        <translation>Activer les messages éphémères</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history</source>
        <translation>Supprimer l&apos;historique</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_title</source>
        <translation>Supprimer l&apos;historique ?</translation>
    </message>
    <message>
        <source>one_one_infos_delete_history_toast_message</source>
        <translation>Tous les messages seront supprimés de la conversation. Voulez-vous continuer ?</translation>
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
        <translation>Voir le contact</translation>
    </message>
    <message>
        <source>menu_add_address_to_contacts</source>
        <translation>Ajouter aux contacts</translation>
    </message>
    <message>
        <source>group_infos_remove_admin_rights</source>
        <translation>Retirer les droits d&apos;administrateur</translation>
    </message>
    <message>
        <source>group_infos_give_admin_rights</source>
        <translation>Donner les droits d&apos;administrateur</translation>
    </message>
    <message>
        <source>group_infos_copy_sip_address</source>
        <translation>Copier l&apos;adresse SIP</translation>
    </message>
    <message>
        <source>group_infos_remove_participant</source>
        <translation>Retirer le participant</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_title</source>
        <translation>Retirer le participant ?</translation>
    </message>
    <message>
        <source>group_infos_remove_participants_toast_message</source>
        <translation>Le participant sera retiré de la conversation.</translation>
    </message>
    <message>
        <source>group_infos_manage_participants_title</source>
        <translation>Gérer les participants</translation>
    </message>
</context>
<context>
    <name>ManageParticipants</name>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_error_message</source>
        <translation>Erreur lors de la modification des participants !</translation>
    </message>
    <message>
        <source>info_popup_success_title</source>
        <translation>Succès</translation>
    </message>
    <message>
        <source>info_popup_manage_participant_updated_message</source>
        <translation>Participants mis à jour</translation>
    </message>
    <message>
        <source>group_infos_manage_participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>apply_button_text</source>
        <translation>Appliquer</translation>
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
        <translation>1 heure</translation>
    </message>
    <message>
        <source>one_day</source>
        <translation>1 jour</translation>
    </message>
    <message>
        <source>one_week</source>
        <translation>1 semaine</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>custom</source>
        <translation>Personnalisé : </translation>
    </message>
    <message>
        <source>title</source>
        <translation>Messages éphémères</translation>
    </message>
    <message>
        <source>explanations</source>
        <translation>En activant les messages éphémères dans cette conversation, les messages envoyés seront automatiquement supprimés après la durée définie.</translation>
    </message>
</context>
<context>
    <name>ChatDroppableTextArea</name>
    <message>
        <source>chat_view_send_area_placeholder_text</source>
        <translation>Dites quelque chose…</translation>
    </message>
    <message>
        <source>cannot_record_while_in_call_tooltip</source>
        <translation>Impossible d&apos;enregistrer un message pendant un appel</translation>
    </message>
</context>
<context>
    <name>ChatPage</name>
    <message>
        <source>chat_start_title</source>
        <translation>Nouvelle conversation</translation>
    </message>
    <message>
        <source>chat_empty_title</source>
        <translation>Aucune conversation</translation>
    </message>
    <message>
        <source>chat_list_title</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>menu_mark_all_as_read</source>
        <translation>Tout marquer comme lu</translation>
    </message>
    <message>
        <source>chat_search_in_history</source>
        <translation>Rechercher une conversation</translation>
    </message>
    <message>
        <source>list_filter_no_result_found</source>
        <translation>Aucun résultat…</translation>
    </message>
    <message>
        <source>chat_list_empty_history</source>
        <translation>Aucune conversation dans l&apos;historique</translation>
    </message>
    <message>
        <source>chat_action_start_new_chat</source>
        <translation>Nouvelle conversation</translation>
    </message>
    <message>
        <source>loading_popup_chatroom_creation_pending_message</source>
        <translation>Création de la conversation en cours...</translation>
    </message>
    <message>
        <source>info_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>info_popup_chatroom_creation_failed</source>
        <translation>Échec de la création de la conversation !</translation>
    </message>
    <message>
        <source>chat_action_start_group_chat</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>group_chat_error_must_have_name</source>
        <translation>Un nom doit être donné au groupe</translation>
    </message>
    <message>
        <source>information_popup_error_title</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>group_chat_error_no_participant</source>
        <translation>Veuillez sélectionner au moins un participant</translation>
    </message>
    <message>
        <source>group_call_error_not_connected</source>
        <translation>Vous n&apos;êtes pas connecté</translation>
    </message>
    <message>
        <source>chat_creation_in_progress</source>
        <translation>Création de la conversation en cours…</translation>
    </message>
    <message>
        <source>information_popup_chat_creation_failed_message</source>
        <translation>Échec de la création</translation>
    </message>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>Nouveau groupe</translation>
    </message>
</context>
<context>
    <name>NewChatForm</name>
    <message>
        <source>chat_start_group_chat_title</source>
        <translation>Nouveau groupe</translation>
    </message>
</context>
<context>
    <name>SelectedChatView</name>
    <message>
        <source>chat_view_group_call_toast_message</source>
        <translation>Démarrer un appel de groupe ?</translation>
    </message>
    <message>
        <source>reply_to_label</source>
        <translation>Répondre à %1</translation>
    </message>
    <message>
        <source>shared_medias_title</source>
        <translation>Médias partagés</translation>
    </message>
    <message>
        <source>shared_documents_title</source>
        <translation>Documents partagés</translation>
    </message>
    <message>
        <source>forward_to_title</source>
        <translation>Transférer à…</translation>
    </message>
    <message>
        <source>conversations_title</source>
        <translation>Conversations</translation>
    </message>
</context>
</TS>
