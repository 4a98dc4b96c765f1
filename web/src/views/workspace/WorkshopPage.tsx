import { PageNotBuilt } from '../PageNotBuilt';

export default function WorkshopPage() {
  return <PageNotBuilt name="Workshop" />;
}
